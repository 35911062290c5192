# Sourced by tests that measure how well a text reads on a screenshot.
#   screen_contrast PNG X Y W H   prints "RATIO BACK TEXT": the area's most frequent colour is
#                                 taken as what lies behind the text, the colour of the area that
#                                 stands out most from it as the text; the ratio is their contrast
#                                 as the accessibility guidelines define it (1 to 21), two decimals.
screen_contrast() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- | awk '
    function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
    function lum(rgb,   p) { split(rgb, p, ","); return 0.2126 * lin(p[1]) + 0.7152 * lin(p[2]) + 0.0722 * lin(p[3]) }
    /^#/ { next }
    {
      if (match($0, /\([0-9]+,[0-9]+,[0-9]+/)) {
        rgb = substr($0, RSTART + 1, RLENGTH - 1)
        n[rgb]++
      }
    }
    END {
      best = 0
      for (c in n) if (n[c] > best) { best = n[c]; back = c }
      lb = lum(back); ratio = 1; text = back
      for (c in n) {
        l = lum(c)
        r = l > lb ? (l + 0.05) / (lb + 0.05) : (lb + 0.05) / (l + 0.05)
        if (r > ratio) { ratio = r; text = c }
      }
      printf "%.2f %s %s\n", ratio, back, text
    }'
}
