#!/usr/bin/env bash
# Builds the SD benchmark input: the real SD files that Debian's rdkit-data ships, concatenated
# (in rounds, whole files at a time) until the result holds at least RECORDS records.
#   bench/make_sd_input.sh OUT [RECORDS]      (default 4000 records)
set -euo pipefail
out=${1:?usage: $0 OUT [RECORDS]}
wanted=${2:-4000}
sources=(
  /usr/share/RDKit/Contrib/PBF/testData/egfr.sdf
  /usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf
  /usr/share/RDKit/Data/NCI/first_200.props.sdf
  /usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf
  /usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf
)
for file in "${sources[@]}"; do
  [ -r "$file" ] || { echo "$0: $file is missing; run scripts/setup --peers" >&2; exit 1; }
done

records=0
: >"$out.part"
while [ "$records" -lt "$wanted" ]; do
  for file in "${sources[@]}"; do
    cat "$file" >>"$out.part"
    [ -z "$(tail -c1 "$file")" ] || echo >>"$out.part"  # a file without a final line end
    records=$((records + $(grep -c '^\$\$\$\$' "$file")))
  done
done
mv "$out.part" "$out"
echo "$out: $records records, $(du -k "$out" | cut -f1) KB"
