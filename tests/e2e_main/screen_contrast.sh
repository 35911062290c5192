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

#   screen_drawn_contrast PNG X Y W H COLOURS [X0 Y0 X1 Y1]
#                                 prints "RATIO BACK TEXT RAW" for text whose thin strokes are
#                                 smoothed, so that hardly a pixel shows the text's own colour:
#                                 the area's most frequent colour is what lies behind; the text
#                                 colour is the one of COLOURS ("R,G,B R,G,B ...") on whose line
#                                 from that colour the other pixels lie best (a smoothed pixel is
#                                 a mix of the two); RATIO is the contrast of that colour with
#                                 what lies behind, RAW the one screen_contrast gives. With fewer
#                                 than three pixels standing out, TEXT is "none" and RATIO 1.
#                                 With X0 Y0 X1 Y1 (in the area), the pixels right of the line
#                                 from (X0, Y0) to (X1, Y1) are left out: an area cut off by a
#                                 slanted edge.
screen_drawn_contrast() {
  local edge="${7:-} ${8:-} ${9:-} ${10:-}"
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- | awk -v candidates="$6" -v edge="$edge" '
    function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
    function lum(rgb,   p) { split(rgb, p, ","); return 0.2126 * lin(p[1]) + 0.7152 * lin(p[2]) + 0.0722 * lin(p[3]) }
    function contrast(a, b,   la, lb) { la = lum(a); lb = lum(b); return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05) }
    BEGIN { slanted = split(edge, ln, " ") == 4 }
    /^#/ { next }
    {
      if (slanted) {
        split($1, q, /[,:]/)
        # The cross product tells the side of the line (y grows downwards).
        if ((ln[3] - ln[1]) * (q[2] - ln[2]) - (ln[4] - ln[2]) * (q[1] - ln[1]) < 0) next
      }
      if (match($0, /\([0-9]+,[0-9]+,[0-9]+/)) {
        rgb = substr($0, RSTART + 1, RLENGTH - 1)
        n[rgb]++
      }
    }
    END {
      best = 0
      for (c in n) if (n[c] > best) { best = n[c]; back = c }
      raw = 1
      for (c in n) if (contrast(c, back) > raw) raw = contrast(c, back)
      split(back, b, ",")
      k = split(candidates, cand, " ")
      for (i = 1; i <= k; i++) { split(cand[i], f, ","); for (j = 1; j <= 3; j++) t[i, j] = f[j] - b[j]; err[i] = 0 }
      used = 0
      for (c in n) {
        split(c, v, ",")
        d2 = 0
        for (j = 1; j <= 3; j++) { p[j] = v[j] - b[j]; d2 += p[j] * p[j] }
        if (d2 < 40 * 40) continue
        used += n[c]
        for (i = 1; i <= k; i++) {
          dot = 0; len = 0
          for (j = 1; j <= 3; j++) { dot += p[j] * t[i, j]; len += t[i, j] * t[i, j] }
          if (len == 0) { err[i] += n[c] * 1e6; continue }
          a = dot / len; r = 0
          # A mix lies between the two colours: beyond the text colour or behind the background
          # it does not fit.
          if (a > 1.05) a2 = 1.05; else if (a < 0) a2 = 0; else a2 = a
          for (j = 1; j <= 3; j++) { e = p[j] - a2 * t[i, j]; r += e * e }
          err[i] += n[c] * sqrt(r)
        }
      }
      if (used < 3) { printf "1.00 %s none %.2f\n", back, raw; exit }
      pick = 1
      for (i = 2; i <= k; i++) if (err[i] < err[pick]) pick = i
      printf "%.2f %s %s %.2f\n", contrast(cand[pick], back), back, cand[pick], raw
    }'
}
