/*
 * Turns text into scene items: each character is looked up as a few centre lines in capital-height
 * units, scaled, and added as polylines with the caller's stroke and paint. TextWidth repeats the
 * advance arithmetic of AddText without drawing, so for non-empty text AddText returns `left` plus
 * TextWidth; change the spacing in both together.
 */
#include "hrefwise/resources/art/stroke_font.h"

#include <vector>

namespace hrefwise::art {
namespace {

// Glyphs in units of the capital height: top of capitals at y 0, baseline at y 1,
// x-height at y 0.34.
struct Glyph {
  // Measured between centre lines, without the stroke's thickness, which the callers add; hence 0
  // for 'i', a single upright.
  float advance = 0;
  std::vector<std::vector<Point>> strokes;
};

std::vector<Point> Join(std::vector<Point> a, const std::vector<Point>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Joined parts must meet: the bar of 'e' ends at the arc's start, x 0.59 (0.3 + 0.29). A character
// without a case, a space included, draws nothing but still advances 0.4.
Glyph GlyphFor(char c) {
  switch (c) {
    case 'H':
      return {0.62f, {{{0, 0}, {0, 1}}, {{0.62f, 0}, {0.62f, 1}}, {{0, 0.5f}, {0.62f, 0.5f}}}};
    case 'R':
      return {0.6f,
              {Join(Join({{0, 1}, {0, 0}, {0.3f, 0}}, Arc(0.3f, 0.26f, 0.26f, 0.26f, -90, 90, 16)),
                    {{0, 0.52f}}),
               {{0.3f, 0.52f}, {0.6f, 1}}}};
    case 'e':
      return {0.6f, {Join({{0.02f, 0.67f}}, Arc(0.3f, 0.67f, 0.29f, 0.33f, 0, -310, 32))}};
    case 'o':
      return {0.6f, {Arc(0.3f, 0.67f, 0.3f, 0.33f, 0, 360, 36)}};
    case 'f':
      return {0.4f,
              {Join({{0.14f, 1}, {0.14f, 0.22f}}, Arc(0.36f, 0.22f, 0.22f, 0.22f, 180, 300, 10)),
               {{0, 0.36f}, {0.4f, 0.36f}}}};
    case 'i':
      return {0.0f, {{{0, 0.34f}, {0, 1}}, {{0, 0.08f}}}};
    case 'r':
      return {0.36f, {{{0, 0.34f}, {0, 1}}, Arc(0.32f, 0.68f, 0.32f, 0.32f, 180, 285, 10)}};
    case 's':
      return {0.5f,
              {Join(Arc(0.25f, 0.505f, 0.23f, 0.165f, -25, -270, 16),
                    Arc(0.25f, 0.835f, 0.25f, 0.165f, -90, 155, 18))}};
    case 't':
      return {0.38f,
              {Join({{0.14f, 0.1f}, {0.14f, 0.84f}}, Arc(0.3f, 0.84f, 0.16f, 0.16f, 180, 70, 10)),
               {{0, 0.36f}, {0.36f, 0.36f}}}};
    case 'v':
      return {0.56f, {{{0, 0.34f}, {0.28f, 1}, {0.56f, 0.34f}}}};
    case 'w':
      return {0.82f, {{{0, 0.34f}, {0.2f, 1}, {0.41f, 0.46f}, {0.62f, 1}, {0.82f, 0.34f}}}};
    default:
      return {0.4f, {}};
  }
}

constexpr float kSpacing = 0.12f;

}  // namespace

// "Hi" at capHeight 100 and stroke 10 takes 62 + (12 + 10) + 0, plus 10 for the outer halves of
// the end strokes: 94.
float TextWidth(std::string_view text, float capHeight, float stroke) {
  float width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    width += GlyphFor(text[i]).advance * capHeight;
    if (i + 1 < text.size()) {
      width += kSpacing * capHeight + stroke;
    }
  }
  return width + stroke;
}

float AddText(Scene& scene, std::string_view text, float left, float baseline, float capHeight,
              float stroke, Paint paint) {
  // Half a stroke in, so that the ink's edge, not its centre line, falls on `left`.
  float x = left + stroke / 2;
  const float top = baseline - capHeight;
  for (char c : text) {
    const Glyph glyph = GlyphFor(c);
    for (const auto& strokePoints : glyph.strokes) {
      std::vector<Point> points;
      for (const Point& p : strokePoints) {
        points.push_back({x + p.x * capHeight, top + p.y * capHeight});
      }
      scene.Add(Polyline(std::move(points), stroke), paint);
    }
    x += glyph.advance * capHeight + kSpacing * capHeight + stroke;
  }
  // Takes back the gap and half the stroke added after the last letter, which leaves x at the
  // ink's right edge.
  return x - kSpacing * capHeight - stroke / 2;
}

}  // namespace hrefwise::art
