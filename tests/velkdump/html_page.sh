#!/bin/sh
# velkdump --html seen by a browser: the page of a color, a menu and a
# message file is opened in headless Chromium. In its screenshot every swatch
# is a block of 48 by 24 pixels in exactly its record's colour, one under the
# other in the order of the records; the menus and messages are read from the
# page's text (fonts differ from machine to machine, so not from pixels).
# Usage: html_page.sh VELKRC VELKDUMP
# Exit status 77 (skipped) without Chromium or ImageMagick; under CI that is
# a failure.
here=$(cd "$(dirname "$0")" && pwd)
velkrc=$1
velkdump=$2

. "$here/../skip.sh"

browser=$(command -v chromium || command -v chromium-browser) ||
    skip "chromium not found (Debian package chromium)"
magick=$(command -v convert || command -v magick) ||
    skip "ImageMagick not found (Debian package imagemagick)"

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$velkrc" -c "$here/page.rc" || exit 1
"$velkdump" --html -o page.html page.col page.mnu page.msg || exit 1

failed=0
fail() {
    echo "FAIL: $1"
    failed=1
}

# Nothing outside the page: no script, no link, no address.
for word in '<script' 'src=' 'href=' 'url(' 'http:' 'https:' '@import'; do
    grep -qi -- "$word" page.html && fail "the page holds $word"
done

# A fresh profile, no network of any kind; the sandbox cannot run as root.
browse() {
    sandbox=""
    [ "$(id -u)" -eq 0 ] && sandbox="--no-sandbox"
    rm -rf "$work/profile"
    timeout 60 "$browser" --headless $sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$work/profile" --force-device-scale-factor=1 \
        --force-color-profile=srgb --hide-scrollbars --window-size=800,1200 \
        "$@" "file://$work/page.html" 2>"$work/browser.log"
}

browse --screenshot="$work/shot.png" >/dev/null
[ -s shot.png ] || { cat browser.log; fail "no screenshot"; exit 1; }

# For each swatch colour, in record order: the pixels of exactly that colour
# form one 48x24 block, its centre pixel is that colour, and it stands below
# the swatch before it. palettergb 1 32 62 and 63 0 21 scale (v * 255 + 31) / 63.
previous_y=-1
for colour in 200,100,50 4,130,251 0,255,7 255,0,85; do
    # Every other pixel black, the colour's white: the white block's box and count.
    mask="$magick shot.png -fill black +opaque rgb($colour) -fill white -opaque rgb($colour)"
    box=$($mask -format '%@' info:)
    count=$($mask -format '%[fx:int(mean*w*h+0.5)]' info:)
    size=${box%%+*}
    x=$(echo "$box" | cut -d+ -f2)
    y=$(echo "$box" | cut -d+ -f3)
    if [ "$size" != 48x24 ] || [ "$count" != 1152 ]; then
        fail "the swatch rgb($colour): $count pixels in $box, not one block of 48x24"
        continue
    fi
    centre=$("$magick" shot.png -format "%[pixel:p{$((x + 24)),$((y + 12))}]" info:)
    [ "$centre" = "srgb($colour)" ] || fail "the centre of the swatch rgb($colour) is $centre"
    [ "$y" -gt "$previous_y" ] || fail "the swatch rgb($colour) stands above the one before it"
    previous_y=$y
done

# The page's text, tags dropped and blanks run together, holds each file's
# part in order.
browse --dump-dom >dom.html
sed -e 's/<[^>]*>/ /g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e 's/&amp;/\&/g' dom.html |
    tr -s ' \n\t' '   ' >text.txt
for part in \
    'page.col: color file color 1 rgb 200 100 50 #c86432 color 2 palettergb 1 32 62 #0482fb color 3 wincol 14 an index, not a colour color 4 rgb 0 255 7 #00ff07 color 5 palettergb 63 0 21 #ff0055 color 6 rgb 300 0 0 no colour: a level lies outside its range velkcol 7 1 ' \
    'page.mnu: menu file mainmenu 1 File Open 1 Save as 12 linein 2: numbers 8 and 20, format "XXXXXX" Name: Bob ' \
    'page.msg: message file 1 "Hello, <world> & \"you\"\n" 2 "Goodbye" '; do
    grep -qF -- "$part" text.txt || fail "the page's text lacks: $part"
done
[ $failed -eq 0 ] || { echo "The page's text:"; cat text.txt; }
exit $failed
