# What scripts/package and the consumers stage share to make a release zip: the same
# files give the same zip. Source it from the source root.

# zip_folder <staging> <out> <name> <epoch>: <out>/<name>.zip of <staging>/<name>, and its
# .sha256 beside it: every entry dated <epoch>, names in a fixed order, no extra file
# attributes.
zip_folder() {
  local staging=$1 out name=$3 epoch=$4
  out=$(realpath "$2")
  find "$staging/$name" -exec touch -h -d "@$epoch" {} +
  (cd "$staging" && find "$name" | LC_ALL=C sort | TZ=UTC zip -X -D -q "$out/$name.zip" -@)
  (cd "$out" && sha256sum "$name.zip" >"$name.zip.sha256")
}

# source_files: the source tree's files, one a line: what git tracks or would track
# (untracked files it does not ignore), as they are in the working tree; outside a git
# checkout (an unpacked source zip) every file but the build folder.
source_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard | while IFS= read -r file; do
      [ -f "$file" ] && printf '%s\n' "$file"
    done
  else
    find . -path ./build -prune -o -type f -printf '%P\n'
  fi
}

# source_zip <out> <version> <epoch>: <out>/Runheld-<version>-source.zip, the sources
# for add_subdirectory or FetchContent, in a folder of that name.
source_zip() {
  local out=$1 name=Runheld-$2-source staging
  staging=$(mktemp -d)
  mkdir -p "$staging/$name"
  source_files | LC_ALL=C sort | while IFS= read -r file; do
    mkdir -p "$staging/$name/$(dirname "$file")"
    cp -p "$file" "$staging/$name/$file"
  done
  zip_folder "$staging" "$out" "$name" "$3"
  rm -rf "$staging"
}
