#!/usr/bin/env bash
# Every relative link and picture of the documents (the README, the pages of
# docs/, fleet/README.md, fleet/slurm/README.md and bench/README.md) names a
# file of the checkout, and every #anchor a heading of the page it points
# into, as a Markdown viewer makes one: so that moving a section fails here,
# not in a reader's hands. Links inside code are not links and are skipped.
# Usage: document_links_test.sh [SOURCE_DIR]
set -euo pipefail
source_dir=$(cd "${1:-$(dirname "$0")/../..}" && pwd)

python3 - "$source_dir" <<'LINKS'
import pathlib, re, sys

source = pathlib.Path(sys.argv[1])
documents = ([source / "README.md"] + sorted((source / "docs").glob("*.md"))
             + [source / "fleet/README.md", source / "fleet/slurm/README.md",
                source / "bench/README.md"])


def without_code(text):
    text = re.sub(r"^```.*?^```$", "", text, flags=re.M | re.S)
    return re.sub(r"`[^`\n]*`", "", text)


# A heading's anchor: lower case, punctuation but hyphens dropped, spaces
# made hyphens; a repeated heading takes -1, -2 after it.
def anchors(path):
    found, seen = set(), {}
    for heading in re.findall(r"^#{1,6} +(.+?) *#*$", without_code(
            path.read_text()), re.M):
        slug = re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.add(slug if count == 0 else f"{slug}-{count}")
    return found


link = re.compile(r"\]\(([^)\s]+)(?: \"[^\"]*\")?\)|<img [^>]*src=\"([^\"]+)\"")
failures, checked = [], 0
for document in documents:
    name = document.relative_to(source)
    for target in (a or b for a, b in link.findall(without_code(
            document.read_text()))):
        if re.match(r"[a-z]+:", target):
            continue
        checked += 1
        path, _, anchor = target.partition("#")
        file = (document.parent / path).resolve() if path else document
        if not file.exists():
            failures.append(f"{name}: {target}: no such file")
        elif source not in file.parents and file != source:
            failures.append(f"{name}: {target}: outside the checkout")
        elif anchor and file.suffix == ".md" and anchor not in anchors(file):
            failures.append(f"{name}: {target}: no heading of "
                            f"{file.relative_to(source)} has that anchor")
for failure in failures:
    print(f"FAILED: {failure}", file=sys.stderr)
if failures:
    sys.exit(1)
print(f"{checked} links of {len(documents)} documents resolve")
LINKS
