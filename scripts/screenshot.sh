#!/usr/bin/env bash
# Refreshes the README's screenshots: the main window with a catalog open, docs/screenshot-main.png
# (device pixel ratio 1) and docs/screenshot-main@2x.png (ratio 2), and the tour of every window
# under openbox, docs/tour_*.png (see --tour).
# With --tour it photographs each window once (the main window, the new-catalog dialog, the
# search with its filter row, "Duplicity", the change report, "Vlastnosti") under openbox on a
# 1600x1000 screen, as FOLDER/tour_*.png and, at scale factor 2, FOLDER/tour_*@2x.png.
# Generates a small tree of three "discs", reads them into catalogs in a scratch working directory
# and photographs the program's own window there, under Xvfb when it is installed, else offscreen.
# With --search it photographs the search dialog instead, in its text mode, its picture mode
# while searching and after, and in a larger window, as FOLDER/search_*.png. With --new-catalog
# it photographs the new-catalog dialog (a failed scan, the drive list and the field's tooltips,
# a folder chosen through "Jiná složka ...") as FOLDER/new_catalog_*.png, whole-screen pictures
# with openbox's frames when Xvfb and openbox are installed.
#   scripts/screenshot.sh [BUILD_DIR]                   (default: build)
#   scripts/screenshot.sh --search FOLDER [BUILD_DIR]
#   scripts/screenshot.sh --new-catalog FOLDER [BUILD_DIR]
#   scripts/screenshot.sh --tour FOLDER [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
search= new_catalog= tour=
if [ "${1:-}" = --search ] || [ "${1:-}" = --new-catalog ] || [ "${1:-}" = --tour ]; then
  [ -n "${2:-}" ] || { echo "usage: scripts/screenshot.sh $1 FOLDER [BUILD_DIR]" >&2; exit 2; }
  mkdir -p "$2"
  case $1 in
    --search) search=$(cd "$2" && pwd) ;;
    --new-catalog) new_catalog=$(cd "$2" && pwd) ;;
    *) tour=$(cd "$2" && pwd) ;;
  esac
  shift 2
fi
build=$root/${1:-build}

cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target diskarta_screenshot >/dev/null
tool=$build/packaging/diskarta_screenshot

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Qt wants a private runtime directory and complains on every start without one.
[ -n "${XDG_RUNTIME_DIR:-}" ] || { export XDG_RUNTIME_DIR=$work/runtime; mkdir -m 700 "$XDG_RUNTIME_DIR"; }

# shoot SCALE ARGUMENTS...: the tool in an empty working directory, at that device pixel ratio.
shoot() {
  local scale=$1
  shift
  rm -rf "$work/cwd"
  mkdir -p "$work/cwd"
  if command -v xvfb-run >/dev/null; then
    (cd "$work/cwd" && QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1200x24" \
      "$tool" "$@")
  else
    (cd "$work/cwd" && QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=offscreen "$tool" "$@")
  fi
}

if [ -n "$search" ]; then
  shoot 1 --search "$search"
  exit 0
fi

if [ -n "$new_catalog" ]; then
  mkdir -p "$work/disc/DCIM" && : >"$work/disc/DCIM/IMG_0001.JPG"
  # The folder chooser opens in the home folder: a user's, with a few folders in it.
  export HOME=$work/home/jana
  mkdir -p "$HOME"/{Dokumenty,Fotky/Morava,Hudba,Stažené}
  if command -v xvfb-run >/dev/null && command -v openbox >/dev/null; then
    # openbox first, and the tool once openbox has taken the screen (it names itself on the root).
    (cd "$work" && QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
      openbox & wm=$!
      for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
      mkdir cwd && cd cwd && "$0" --new-catalog "$1" "$2"; rc=$?
      kill $wm; exit $rc' "$tool" "$new_catalog" "$work/disc")
  else
    shoot 1 --new-catalog "$new_catalog" "$work/disc"
  fi
  exit 0
fi

# file PATH SIZE: a file of SIZE bytes with a fixed date, so that every refresh looks the same.
file() { mkdir -p "$(dirname "$1")"; truncate -s "$2" "$1"; touch -d "2024-08-17 14:32:10" "$1"; }

disc="$work/tree/Dovolená 2024"
file "$disc/Fotky/Pláž u moře.jpg" 2483110
file "$disc/Fotky/Západ slunce.jpg" 1918233
file "$disc/Fotky/Hrad Bouzov.jpg" 3102456
file "$disc/Fotky/Panorama.bmp" 8294454
file "$disc/Fotky/Výlet lodí.avi" 48211968
file "$disc/Fotky/Album/Rodina.jpg" 1538116
file "$disc/Fotky/Album/Děti u vody.jpg" 2011402
file "$disc/Fotky/Trasa výletu.txt" 1843
file "$disc/Fotky/Hudba z cesty.mp3" 5123072
file "$disc/Fotky/Všechny fotky.zip" 21704339
file "$disc/Prohlížeč/prohlizec.exe" 1265664
file "$disc/Prohlížeč/Nápověda.hlp" 48213
file "$disc/Deník z cesty.doc" 61440
file "$disc/autorun.inf" 64
touch -d "2024-08-18 09:05:00" "$disc"/* "$disc"/*/*/

other="$work/tree/Programy"
file "$other/Instalace/setup.exe" 3460096
file "$other/Čti mě.txt" 2210
touch -d "2023-11-02 18:00:00" "$other"/*

# A backup of some of the photographs: the same files on another disc, for "Duplicity".
backup="$work/tree/Záloha fotek"
file "$backup/2024/Pláž u moře.jpg" 2483110
file "$backup/2024/Hrad Bouzov.jpg" 3102456
file "$backup/2024/Výlet lodí.avi" 48211968
file "$backup/2024/Album/Rodina.jpg" 1538116
touch -d "2024-09-01 20:00:00" "$backup"/*

# The Czech date and time formats: the system's, or made here from the locale sources (Debian's
# libc-bin has them) when the system has not generated them.
if locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$'; then
  export LC_TIME=cs_CZ.UTF-8
elif mkdir -p "$work/locale" && localedef -i cs_CZ -f UTF-8 "$work/locale/cs_CZ.UTF-8" 2>/dev/null; then
  export LOCPATH=$work/locale LC_TIME=cs_CZ.UTF-8
fi

# openbox first, then the tool once openbox has taken the screen (it names itself on the root).
framed() {
  local scale=$1
  shift
  rm -rf "$work/cwd"
  mkdir -p "$work/cwd"
  (cd "$work/cwd" && QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
    openbox & wm=$!
    for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
    "$0" "$@"; rc=$?
    kill $wm; exit $rc' "$tool" "$@")
}

if [ -n "$tour" ]; then
  command -v xvfb-run >/dev/null && command -v openbox >/dev/null ||
    { echo "the tour needs xvfb-run and openbox (scripts/setup.sh installs them)" >&2; exit 1; }
  # The tour changes its first disc: each scale starts from a fresh copy.
  cp -a "$work/tree" "$work/tree.orig"
  framed 1 --tour "$tour" "$work/tree"
  rm -rf "$work/tree" && cp -a "$work/tree.orig" "$work/tree"
  mkdir -p "$work/tour2"
  framed 2 --tour "$work/tour2" "$work/tree"
  for f in "$work"/tour2/*.png; do b=$(basename "$f" .png); mv "$f" "$tour/$b@2x.png"; done
  exit 0
fi

mkdir -p "$root/docs"
shoot 1 "$work/tree" "$root/docs/screenshot-main.png"
shoot 2 "$work/tree" "$root/docs/screenshot-main@2x.png"
# The README's tour of the windows, framed by openbox; last, as it changes its first disc.
if command -v xvfb-run >/dev/null && command -v openbox >/dev/null; then
  framed 1 --tour "$root/docs" "$work/tree"
else
  echo "the tour's pictures need xvfb-run and openbox (scripts/setup.sh installs them)" >&2
fi
