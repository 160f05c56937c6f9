#!/usr/bin/env bash
# man-from-help.sh PROGRAM VERSION DATE SECTION > page.SECTION
# Writes a manual page from PROGRAM --help, so the page and --help cannot say different things. The
# help text has a "Usage:" line, a one-line description, then sections headed "Name:" whose entries
# are "  TERM  text" (two spaces or more between), continued on lines indented further.
set -euo pipefail
program=$1 version=$2 date=$3 section=$4
name=$(basename "$program")
"$program" --help | awk -v name="$name" -v version="$version" -v date="$date" -v section="$section" '
function esc(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); return s }
function line(s) { if (s ~ /^[.\x27]/) s = "\\&" s; print s }
function flush() { if (term != "") { print ".TP"; line(term); line(esc(text)) } term = ""; text = "" }
NR == 1 && /^Usage:/ {
    printf ".TH %s %s \"%s\" \"%s\" \"%s\"\n", toupper(name), section, date, version, (section == 6 ? "Games" : "User Commands")
    print ".SH NAME"; synopsis = $0; sub(/^Usage: */, "", synopsis); next
}
NR == 2 { line(esc(name) " \\- " esc($0)); print ".SH SYNOPSIS"
          n = split(synopsis, w, " "); printf ".B %s\n", esc(w[1]); for (i = 2; i <= n; i++) line(esc(w[i]))
          print ".SH DESCRIPTION"; line(esc($0)); next }
/^$/ { flush(); next }
/^[A-Z][A-Za-z ]*:$/ { flush(); heading = toupper(substr($0, 1, length($0) - 1)); print ".SH " heading; next }
/^    +[^ ]/ { s = $0; sub(/^ +/, "", s); text = text " " s; next }
/^  [^ ]/ {
    flush(); s = $0; sub(/^  /, "", s)
    split_at = match(s, /  +/)
    t = substr(s, 1, split_at - 1); text = substr(s, split_at + RLENGTH)
    k = split(t, w, " ")
    if (heading == "OPTIONS") { term = "\\fB" esc(w[1]) "\\fR"; for (i = 2; i <= k; i++) term = term " \\fI" esc(w[i]) "\\fR" }
    else if (heading == "FILES") term = "\\fI" esc(t) "\\fR"
    else term = "\\fB" esc(t) "\\fR"
    next
}
END { flush() }'
