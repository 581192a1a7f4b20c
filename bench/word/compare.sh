#!/usr/bin/env bash
# Times Glyphtally's document reader against LibreOffice's text export, docx2txt and
# antiword on one large generated .docx (100,000 paragraphs) and the same document
# converted to .doc by LibreOffice, and prints how many times slower each tool is; times
# Glyphtally alone on the same document as LibreOffice's .rtf.
#   bench/word/compare.sh [BUILD-DIR]     (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" -j2 --target glyphtally_document_text >/dev/null
ours="$build/bin/glyphtally_document_text"

python3 - "$work/large.docx" <<'PY'
import random, sys, zipfile
from xml.sax.saxutils import escape
random.seed(7)
words = ("alpha bravo charlie delta echo foxtrot golf hotel india juliett kilo lima mike november "
         "oscar papa quebec romeo sierra tango uniform victor whiskey xray yankee zulu "
         "Grüße naïve façade Ωmega Ярослав 東京 €100 50% 3.14159").split()
paragraphs = []
for n in range(100_000):
    text = " ".join(random.choice(words) for _ in range(random.randint(4, 16)))
    paragraphs.append(f'<w:p><w:r><w:t xml:space="preserve">{n}: </w:t></w:r>'
                      f'<w:r><w:rPr><w:b/></w:rPr><w:t>{escape(text)}</w:t></w:r></w:p>')
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="{W}"><w:body>'
            + "".join(paragraphs) + "<w:sectPr/></w:body></w:document>")
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml",
               '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/>'
               '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
    z.writestr("_rels/.rels",
               '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    z.writestr("word/document.xml", document)
PY

office=(soffice -env:UserInstallation=file://"$work/profile" --headless)
"${office[@]}" --convert-to doc --outdir "$work" "$work/large.docx" >/dev/null 2>&1
"${office[@]}" --convert-to rtf --outdir "$work" "$work/large.docx" >/dev/null 2>&1

# Best of three wall-clock times, in seconds.
best_time() {
  local best=""
  for _ in 1 2 3; do
    local start end elapsed
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    elapsed=$(echo "$end - $start" | bc -l)
    if [[ -z "$best" ]] || (( $(echo "$elapsed < $best" | bc -l) )); then best=$elapsed; fi
  done
  printf '%.3f' "$best"
}

printf '%-6s %-34s %9s %8s\n' file tool seconds ratio
for kind in docx doc; do
  file="$work/large.$kind"
  ours_time=$(best_time "$ours" "$file")
  printf '%-6s %-34s %9s %8s\n' "$kind" "glyphtally_document_text" "$ours_time" "1.0"
  [[ $kind == docx ]] && docx_time=$ours_time
  others=("soffice --convert-to txt:Text")
  if [[ $kind == docx ]]; then others+=("docx2txt"); else others+=("antiword"); fi
  for tool in "${others[@]}"; do
    case $tool in
      soffice*) t=$(best_time "${office[@]}" --convert-to txt:Text --outdir "$work/out" "$file") ;;
      docx2txt) t=$(best_time docx2txt "$file" -) ;;
      antiword) t=$(best_time antiword "$file") ;;
    esac
    printf '%-6s %-34s %9s %8.1f\n' "$kind" "$tool" "$t" "$(echo "$t / $ours_time" | bc -l)"
  done
done
rtf_time=$(best_time "$ours" "$work/large.rtf")
printf '%-6s %-34s %9s %8.1f  (times its .docx time)\n' rtf "glyphtally_document_text" "$rtf_time" \
  "$(echo "$rtf_time / $docx_time" | bc -l)"
printf '\nsizes: docx %s bytes, doc %s bytes, rtf %s bytes; characters read: %s\n' \
  "$(stat -c %s "$work/large.docx")" "$(stat -c %s "$work/large.doc")" "$(stat -c %s "$work/large.rtf")" \
  "$("$ours" --quiet "$work/large.docx" | cut -f3)"
