#!/usr/bin/env bash
# Command-line tests of the formula commands: formula (parts, weights, comparison) and
# mass-search (fits in the search's order, bounds, tolerances, limits and errors).
source "$(dirname "$0")/lib.sh"

ethanol='text          C2 H6 O
text_mass     12C2 1H6 16O
nominal       46
exact         46.041865
monoisotopic  46.041865
chemical      46.0695
part 1        Z 6  mass 12  count 2
part 2        Z 1  mass 1  count 6
part 3        Z 8  mass 16  count 1'
expect_out "$ethanol" formula 'C2 H6 O'
expect_out "$ethanol" formula c2h6o
expect_out "$ethanol
compare       1  the formula contains the other and more (C2 H4)" formula 'C2 H6 O' --compare 'C2 H4'
expect_contains 'compare       -1  neither contains the other (C2 H5 N)' formula 'C2 H6 O' --compare 'C2 H5 N'
expect_out '{"parts":[{"Z":6,"mass":13,"count":6},{"Z":1,"mass":1,"count":12}],"text":"C6 H12","text_mass":"13C6 1H12","nominal":90,"exact":84.0939,"monoisotopic":90.114029394816,"chemical":84.16254}' \
  formula '13C6 H12' --json
expect_contains '"compare":{"other":"C2 H6 O","result":0,"meaning":"same composition"}' \
  formula 'H6 O C1 C1' --compare 'C2 H6 O' --json
expect_contains 'text_mass     2D2 16O' formula D2O
expect_contains 'text_mass     12C2 12C3 1H9' formula 'C2(C1H3)3'
# The monoisotopic weight takes each part's isotope: 13C-acetic acid weighs 1.003355 more.
expect_contains 'monoisotopic  60.021129' formula 'C2 H4 O2'
expect_contains 'monoisotopic  61.024484' formula '13C1 C1 H4 O2'
expect_contains 'monoisotopic  20.023118' formula D2O
expect_contains 'monoisotopic  unknown (an isotope not in the table)' formula '100C H4'
expect_contains '"monoisotopic":null' formula '100C H4' --json
# --weights current takes IUPAC's standard atomic weights for the chemical weight only.
expect_contains $'monoisotopic  18.010565\nchemical      18.0153' formula H2O
expect_contains $'monoisotopic  18.010565\nchemical      18.0150' formula H2O --weights current
expect_contains '"chemical":18.01534' formula H2O --weights table --json
expect_error 2 formula H2O --weights 2021
expect_error 3 formula CH4
expect_error 3 formula '   '
expect_error 3 formula H2O --compare NaCl
expect_error 2 formula

expect_out 'formula                  nominal         exact       delta
C3 H10                        46     46.078250   +0.078250
C2 H6 O                       46     46.041865   +0.041865
C H18 O                       46     46.135765   +0.135765
C H2 O2                       46     46.005480   +0.005480
H14 O2                        46     46.099380   +0.099380' mass-search --mass 46 --elements C:0-10,H:0-20,O:0-5
expect_out '[{"counts":[2,6,1],"text":"C2 H6 O","nominal":46,"exact":46.041865,"delta":0.04186500000000137},{"counts":[1,2,2],"text":"C H2 O2","nominal":46,"exact":46.005480000000006,"delta":0.0054800000000057025}]' \
  mass-search --mass 46 --elements C:0-10,H:0-20,O:0-5 --plausible --json
expect_contains '"counts":[3,10,0]' mass-search --mass 46 --elements C:0-10,H:0-20,O:0-5 --json --limit 1
expect_out 'formula                  nominal         exact       delta
H2 O                          18     18.010565   -0.000035' \
  mass-search --mass 18.0106 --elements H:0-4,O:0-2 --exact --tol 0.001
expect_contains '"counts":[2,1]' mass-search --mass 18.0106 --elements H:0-4,O:0-2 --exact --ppm 10 --json
expect_result 1 'no formula fits' mass-search --mass 18.0106 --elements H:0-4,O:0-2 --exact --tol 0
expect_result 1 '[]' mass-search --mass 1000 --elements C:0-3 --json
expect_contains '"counts":[3,3,14]' mass-search --mass 89 --elements C:0-3,13C:0-3,H:0-14 --plausible --json
expect_contains '"counts":[0,2,1]' mass-search --mass 20 --elements H:0-2,D:0-2,O:0-1 --json

expect_error 3 mass-search --mass 18 --elements Hx:0-4
expect_error 3 mass-search --mass 18 --elements H:4-0
expect_error 3 mass-search --mass 18 --elements H:0-256
expect_error 3 mass-search --mass 18 --elements 300H:0-2
expect_error 2 mass-search --mass 18 --elements H0-4
expect_error 2 mass-search --mass 18 --elements H:a-4
expect_error 2 mass-search --mass 18 --elements ,
expect_error 2 mass-search --mass x --elements H:0-4
expect_error 2 mass-search --mass nan --elements H:0-4
expect_error 2 mass-search --mass 18 --elements H:0-4 --tol 1
expect_error 2 mass-search --mass 18 --elements H:0-4 --exact --tol 1 --ppm 5
expect_error 2 mass-search --mass 18 --elements H:0-4 --exact --tol -1
expect_error 2 mass-search --mass 18 --elements H:0-4 --limit 0
expect_error 2 mass-search --elements H:0-4

finish
