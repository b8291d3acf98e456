#!/usr/bin/env bash
# Draws the splash art data/logo/logo.png with ImageMagick and the DejaVu fonts.
# The splash window is 600 x 300 and stretches a 900 x 600 picture to it, so the art is drawn at
# 900 x 450 (the window's proportions) and then stretched to 900 x 600: on screen it looks right.
# The owner's name is written over the lower right part (from x 504, y 204 here), which stays
# plain paper.
set -euo pipefail
cd "$(dirname "$0")"

fonts=/usr/share/fonts/truetype/dejavu
book=$fonts/DejaVuSans.ttf
# The version the picture shows is project()'s; the picture is committed, so draw it again after
# the version changes.
version=$(sed -n 's/^project(velaris2 VERSION \([0-9.]*\).*/\1/p' ../../CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
serif=$fonts/DejaVuSerif-Bold.ttf

keys=""
key() {  # x y width letter pressed
    local x=$1 y=$2 w=$3 letter=$4 pressed=${5:-0}
    local face="#ffffff" edge="#b9c4d3" ink="#33425a"
    if [ "$pressed" = 1 ]; then face="#f3a53a"; edge="#c77d18"; ink="#ffffff"; fi
    keys+="fill #c9d2de stroke none roundrectangle $((x + 3)),$((y + 4)) $((x + w + 3)),$((y + 52)) 8,8
fill $face stroke $edge stroke-width 2 roundrectangle $x,$y $((x + w)),$((y + 48)) 8,8
stroke none
"
    if [ -n "$letter" ]; then
        keys+="fill $ink font '$book' font-size 24 text $((x + w / 2 - 8)),$((y + 33)) '$letter'
"
    fi
}
row() {  # x y letters...; a letter after '*' is the pressed key
    local x=$1 y=$2
    shift 2
    for letter in "$@"; do
        if [ "${letter:0:1}" = "*" ]; then key "$x" "$y" 56 "${letter:1}" 1; else key "$x" "$y" 56 "$letter"; fi
        x=$((x + 64))
    done
}
row 44 182 Й Ц У К Е Н
row 64 238 Ф Ы *В А П Р
row 96 294 Я Ч С М И Т
key 136 350 312 ""

convert -size 900x450 gradient:'#fdfcf8-#e8eef5' \
    \( -size 900x150 gradient:'#27497a-#17304f' \) -geometry +0+0 -composite \
    -draw "
fill #f3a53a stroke none rectangle 0,150 900,155
fill #ffffff font '$serif' font-size 76 text 44,96 'Веларис 2'
fill #b9cde8 font '$book' font-size 22 text 48,132 'быстрый набор русского текста'

push graphic-context
  translate 742,132 rotate 32
  fill #0f2038 stroke none roundrectangle -28,-330 28,-132 12,12
  fill #d8e3f1 rectangle -28,-140 28,-127
  fill #f3a53a stroke #c77d18 stroke-width 2 path 'M 0,0 L -36,-72 Q -33,-110 -25,-128 L 25,-128 Q 33,-110 36,-72 Z'
  stroke #7a4a0c stroke-width 3 line 0,-2 0,-66
  fill #7a4a0c stroke none circle 0,-72 0,-65
pop graphic-context

$keys
fill #8a97a8 font '$book' font-size 16 text 46,432 'версия $version'
" \
    -resize '900x600!' -alpha off -depth 8 -strip logo.png
