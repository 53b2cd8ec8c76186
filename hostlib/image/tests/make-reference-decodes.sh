#!/usr/bin/env bash
# Decodes every sample with ImageMagick into raw RGB (top row first) for the decode table:
#   make-reference-decodes.sh SAMPLES OUT BACKGROUND
# Transparency is composed over BACKGROUND (#RRGGBB); BMP alpha is dropped, as the model does;
# every page of a TIFF file, every entry of an icon file and every frame of a GIF file becomes
# NAME-pN.rgb.
set -euo pipefail
samples=$1 out=$2 background=$3
mkdir -p "$out"
for file in "$samples"/*; do
    name=$(basename "$file")
    case "$name" in
    # ImageMagick reads a one-plane monochrome PCX file with its two colours swapped against the
    # header's palette; netpbm follows the palette, as this decoder does.
    *-1bit.pcx) pcxtoppm "$file" | convert ppm:- -depth 8 "rgb:$out/$name.rgb" ;;
    *.bmp) convert "$file" -auto-orient -alpha off -depth 8 "rgb:$out/$name.rgb" ;;
    *.tif | *.ico)
        pages=$(identify -format '%n\n' "$file" | head -1)
        for ((page = 0; page < pages; page++)); do
            convert "$file[$page]" -auto-orient -colorspace sRGB -background "$background" -alpha remove -alpha off -depth 8 \
                "rgb:$out/$name-p$page.rgb"
        done ;;
    *.gif)  # every frame as a viewer shows it
        convert "$file" -coalesce -background "$background" -alpha remove -alpha off -depth 8 \
            "rgb:$out/$name-p%d.rgb" ;;
    *) convert "$file" -auto-orient -colorspace sRGB -background "$background" -alpha remove -alpha off -depth 8 "rgb:$out/$name.rgb" ;;
    esac
done
