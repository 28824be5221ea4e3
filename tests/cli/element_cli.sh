#!/usr/bin/env bash
# Command-line tests of the element-data commands: element, cas, edx, compress, decompress.
source "$(dirname "$0")/lib.sh"

iron='Z           26
symbol      Fe
name        iron
nominal     56
exact       55.934934
chemical    55.847
standard    55.845
outer       2
config      [Ar] 3d6 4s2
full_config 1s2 2s2 2p6 3s2 3p6 3d6 4s2
vdw         0.0
column      7
row         3
isotope     54Fe  53.939608189    0.05845
isotope     56Fe  55.934935537    0.91754
isotope     57Fe  56.93539195     0.02119
isotope     58Fe  57.933273575    0.00282'
expect_out "$iron" element Fe
expect_out "$iron" element 26
expect_out '{"Z":8,"symbol":"O","name":"oxygen","nominal":16,"exact":15.994915,"chemical":15.9994,"standard":15.999,"outer":6,"config":"[He] 2s2 2p4","full_config":"1s2 2s2 2p4","vdw":1.4,"column":15,"row":1,"isotopes":[{"A":15,"mass":15.003065636,"abundance":0.0},{"A":16,"mass":15.99491461926,"abundance":0.99757},{"A":17,"mass":16.99913175595,"abundance":0.00038},{"A":18,"mass":17.99915961214,"abundance":0.00205}]}' \
  element 8 --json
expect_error 3 element FE
expect_error 3 element Xx
expect_error 3 element 0
expect_error 3 element 104
expect_error 3 element -1
expect_error 2 element
expect_error 2 element Fe Co

expect_out '7732-18-5  valid' cas 7732-18-5
expect_out '7732-18-5  valid' cas 7732185
expect_out '{"number":64175,"text":"64-17-5","valid":true}' cas ' 64-17-5 ' --json
expect_result 1 '7732-18-6  wrong check digit' cas 7732-18-6
expect_result 1 '{"number":7732186,"text":"7732-18-6","valid":false}' cas 7732-18-6 --json
expect_result 1 '-7732-18-5  wrong check digit' cas -7732185
expect_error 3 cas -11-3
expect_error 3 cas +7732-18-5
expect_error 3 cas 7732-1a-5
expect_error 3 cas 7732-185
expect_error 2 cas

expect_out $'K  6.398 keV\nL  0.705 keV' edx 26
expect_out '{"K":0.0,"L":2.696,"M":0.0,"count":1}' edx 45 --json
expect_error 3 edx 3
expect_error 3 edx 93
expect_error 2 edx Fe
expect_out $'6.056   Gd  64\n6.272   Tb  65\n6.398   Fe  26\n6.494   Dy  66' edx 6.0 6.5
expect_out '[{"energy":0.11,"Z":4,"symbol":"Be"}]' edx 0.11 0.11 --json
expect_out '[]' edx 6.5 6.0 --json
expect_out 'no lines from -1 to 0.1 keV' edx -1 0.1
expect_error 2 edx 6.0 x

expect_out '\xc2\x82\xc2\x8b' compress Methoxymethyl --escape
expect_out 'xxx' compress XXX
expect_out "$(printf 'eth\xc3\xbc\xc3\xbd')" compress ETHANOL
expect_out 'ethylbenzene' decompress "$(printf '\xc2\xa1\xc3\x9f\xc3\xbbe')"
expect_out 'Hello' decompress Hello

for command in element cas edx compress decompress; do
  expect_contains 'Usage:' "$command" --help
done

finish
