/*
 * Builds scenes out of simple shapes and outputs them either as pixels or as SVG text. The shape
 * functions fill in a Shape, Scene::Add appends it with its paint, and the order of adding is the
 * order of painting, later items on top. Render tests sample points against each shape and blends
 * the coverage, while ToSvg writes matching elements for the same items. Rules such as round line
 * ends, even-odd filling, the direction of rotation and what counts as a solid paint are coded in
 * both paths, so a change to one must be made in the other.
 */
#include "hrefwise/resources/art/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace hrefwise::art {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Distance from p to its nearest point on the segment. Clamping `t` makes the area around a line
// end round. `length` is the squared length; when it is 0 the result is the distance to `a`.
float SegmentDistance(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = dx * dx + dy * dy;
  float t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// Signed distance to a round rect: negative inside.
float RoundRectDistance(Point p, const Shape& s) {
  // Measures from an inner box shrunk by the radius, then takes the radius off again. For a box
  // 0..10 with radius 2, the point (12, 5) has qx = 4 and qy = -3, giving 4 - 2 = 2; the centre
  // gives -3 - 2 = -5.
  const float cx = (s.x0 + s.x1) / 2, cy = (s.y0 + s.y1) / 2;
  const float hx = (s.x1 - s.x0) / 2 - s.radius, hy = (s.y1 - s.y0) / 2 - s.radius;
  const float qx = std::abs(p.x - cx) - hx, qy = std::abs(p.y - cy) - hy;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - s.radius;
}

// Tests a point in the item's unrotated coordinates. Points exactly on a round shape's edge or a
// stroke's edge count as inside, and a ring's band reaches half its width to either side of the
// outline.
bool Inside(const Shape& s, Point p) {
  switch (s.kind) {
    case ShapeKind::RoundRect:
      return RoundRectDistance(p, s) <= 0;
    case ShapeKind::RoundRectRing:
      return std::abs(RoundRectDistance(p, s)) <= s.width / 2;
    case ShapeKind::Circle:
      return std::hypot(p.x - s.x0, p.y - s.y0) <= s.radius;
    case ShapeKind::Ring:
      return std::abs(std::hypot(p.x - s.x0, p.y - s.y0) - s.radius) <= s.width / 2;
    case ShapeKind::Polyline:
      // The loop below needs two points, so a lone one is handled here and becomes a dot as wide
      // as the line.
      if (s.points.size() == 1) {
        return SegmentDistance(p, s.points[0], s.points[0]) <= s.width / 2;
      }
      for (std::size_t i = 1; i < s.points.size(); ++i) {
        // One hit is enough, so places where segments meet or cross are not painted twice in a
        // translucent line.
        if (SegmentDistance(p, s.points[i - 1], s.points[i]) <= s.width / 2) {
          return true;
        }
      }
      return false;
    case ShapeKind::Polygon: {
      bool inside = false;
      const std::size_t n = s.points.size();
      // Even-odd rule: each edge crossed to the right of p flips the result. `j` starts at the
      // last point, which closes the outline without repeating the first.
      for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point a = s.points[i], b = s.points[j];
        // The first test skips horizontal edges, so the division never has a zero divisor, and it
        // counts a corner shared by a rising pair of edges once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
          inside = !inside;
        }
      }
      return inside;
    }
  }
  return false;
}

// The box around a shape before rotation, strokes included. Render looks at no pixels beyond it
// and a small margin, so a box that is too small would cut the shape off.
void Bounds(const Shape& s, float& x0, float& y0, float& x1, float& y1) {
  switch (s.kind) {
    case ShapeKind::RoundRect:
    case ShapeKind::RoundRectRing: {
      const float grow = s.kind == ShapeKind::RoundRectRing ? s.width / 2 : 0;
      x0 = s.x0 - grow, y0 = s.y0 - grow, x1 = s.x1 + grow, y1 = s.y1 + grow;
      return;
    }
    case ShapeKind::Circle:
    case ShapeKind::Ring: {
      const float r = s.radius + (s.kind == ShapeKind::Ring ? s.width / 2 : 0);
      // Circles and rings keep their centre in x0, y0 and leave x1, y1 unused.
      x0 = s.x0 - r, y0 = s.y0 - r, x1 = s.x0 + r, y1 = s.y0 + r;
      return;
    }
    case ShapeKind::Polyline:
    case ShapeKind::Polygon: {
      const float grow = s.kind == ShapeKind::Polyline ? s.width / 2 : 0;
      x0 = y0 = 1e9f;
      x1 = y1 = -1e9f;
      for (const Point& p : s.points) {
        x0 = std::min(x0, p.x - grow), y0 = std::min(y0, p.y - grow);
        x1 = std::max(x1, p.x + grow), y1 = std::max(y1, p.y + grow);
      }
      return;
    }
  }
}

// With y growing downwards, positive degrees turn clockwise on screen, as in SVG: at 90 degrees a
// point right of the pivot moves below it.
Point Rotate(Point p, Point pivot, float degrees) {
  const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  const float dx = p.x - pivot.x, dy = p.y - pivot.y;
  return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

// Projects p onto the line from start to end and mixes the two colours; beyond the ends the end
// colours continue. A solid paint has both points equal, so `t` stays 0 and `from` is used.
Colour PaintAt(const Paint& paint, Point p) {
  const float dx = paint.end.x - paint.start.x, dy = paint.end.y - paint.start.y;
  const float length = dx * dx + dy * dy;
  float t = length > 0 ? ((p.x - paint.start.x) * dx + (p.y - paint.start.y) * dy) / length : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const Colour& a = paint.from;
  const Colour& b = paint.to;
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The buffer fits exactly '#', six digits and the terminator, so channels have to round to 0..255.
// Alpha is written separately by ToSvg.
std::string Hex(const Colour& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r)),
                static_cast<int>(std::lround(c.g)), static_cast<int>(std::lround(c.b)));
  return text;
}

// Two decimals without trailing zeros: 12.50 becomes 12.5 and 100.00 becomes 100, as the trimming
// stops at the point. A tiny negative value would end as "-0" and is written as 0.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string out = text;
  while (out.back() == '0') {
    out.pop_back();
  }
  if (out.back() == '.') {
    out.pop_back();
  }
  return out == "-0" ? "0" : out;
}

std::string PointList(const std::vector<Point>& points) {
  std::string out;
  for (const Point& p : points) {
    if (!out.empty()) {
      out += ' ';
    }
    out += Number(p.x) + "," + Number(p.y);
  }
  return out;
}

// A ring shares its element with the filled shape; the fill or stroke in `paintAttributes` makes
// the difference. The even-odd rule on polygons matches Inside.
std::string ShapeElement(const Shape& s, const std::string& paintAttributes) {
  switch (s.kind) {
    case ShapeKind::RoundRect:
    case ShapeKind::RoundRectRing:
      return "<rect x=\"" + Number(s.x0) + "\" y=\"" + Number(s.y0) + "\" width=\"" +
             Number(s.x1 - s.x0) + "\" height=\"" + Number(s.y1 - s.y0) + "\" rx=\"" +
             Number(s.radius) + "\" " + paintAttributes + "/>";
    case ShapeKind::Circle:
    case ShapeKind::Ring:
      return "<circle cx=\"" + Number(s.x0) + "\" cy=\"" + Number(s.y0) + "\" r=\"" +
             Number(s.radius) + "\" " + paintAttributes + "/>";
    case ShapeKind::Polyline:
      return "<polyline points=\"" + PointList(s.points) + "\" " + paintAttributes + "/>";
    case ShapeKind::Polygon:
      return "<polygon fill-rule=\"evenodd\" points=\"" + PointList(s.points) + "\" " +
             paintAttributes + "/>";
  }
  return {};
}

}  // namespace

// Channels are kept as floats on the 0..255 scale, alpha on 0..1.
Colour Rgb(int r, int g, int b, float a) {
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), a};
}

Item& Scene::Add(Shape shape, Colour colour) {
  // Equal start and end points mark the paint as solid for both PaintAt and ToSvg.
  return Add(std::move(shape), Paint{colour, colour, {}, {}});
}

// Callers set rotation or clip through the returned reference. Finish with it before the next Add,
// which may make `items` grow and move.
Item& Scene::Add(Shape shape, Paint paint) {
  Item item;
  item.shape = std::move(shape);
  item.paint = paint;
  items.push_back(std::move(item));
  return items.back();
}

namespace {

// Common filler for the four round shapes; for circles the first two coordinates are the centre.
Shape Box(ShapeKind kind, float x0, float y0, float x1, float y1, float radius, float width) {
  Shape s;
  s.kind = kind;
  s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
  s.radius = radius;
  s.width = width;
  return s;
}

}  // namespace

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
  return Box(ShapeKind::RoundRect, x0, y0, x1, y1, radius, 0);
}

Shape RoundRectRing(float x0, float y0, float x1, float y1, float radius, float width) {
  return Box(ShapeKind::RoundRectRing, x0, y0, x1, y1, radius, width);
}

Shape Circle(float cx, float cy, float radius) {
  return Box(ShapeKind::Circle, cx, cy, 0, 0, radius, 0);
}

Shape Ring(float cx, float cy, float radius, float width) {
  return Box(ShapeKind::Ring, cx, cy, 0, 0, radius, width);
}

Shape Polyline(std::vector<Point> points, float width) {
  Shape s;
  s.kind = ShapeKind::Polyline;
  s.points = std::move(points);
  s.width = width;
  return s;
}

Shape Polygon(std::vector<Point> points) {
  Shape s;
  s.kind = ShapeKind::Polygon;
  s.points = std::move(points);
  return s;
}

// Gives steps + 1 points, both ends included, so `steps` must be at least 1. Angle 0 points right
// and 90 down. `to` may be below `from`, which runs the other way, or beyond 360: 200 to 470 in 30
// steps advances 9 degrees at a time.
std::vector<Point> Arc(float cx, float cy, float rx, float ry, float from, float to, int steps) {
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const float angle = (from + (to - from) * static_cast<float>(i) / steps) * kDegrees;
    points.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
  }
  return points;
}

Paint Gradient(Colour from, Point start, Colour to, Point end) {
  return {from, to, start, end};
}

// Paints the items in order onto a transparent image. A pixel's coverage is the share of its
// samples * samples test points that hit the shape, which gives smooth edges; `samples` must be at
// least 1.
Image Render(const Scene& scene, int width, int height, int samples) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * height, Colour{0, 0, 0, 0});
  // Scene units per pixel, separate for each axis, so a size with other proportions stretches the
  // picture.
  const float sx = scene.width / width, sy = scene.height / height;
  for (const Item& item : scene.items) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Bounds(item.shape, x0, y0, x1, y1);
    if (item.rotation != 0) {
      // The upright box around the four turned corners contains the whole turned shape.
      const Point corners[] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
      float nx0 = 1e9f, ny0 = 1e9f, nx1 = -1e9f, ny1 = -1e9f;
      for (const Point& c : corners) {
        const Point r = Rotate(c, item.pivot, item.rotation);
        nx0 = std::min(nx0, r.x), ny0 = std::min(ny0, r.y);
        nx1 = std::max(nx1, r.x), ny1 = std::max(ny1, r.y);
      }
      x0 = nx0, y0 = ny0, x1 = nx1, y1 = ny1;
    }
    // One pixel of margin absorbs rounding, and the limits keep At within the image when a shape
    // reaches past the scene's edge.
    const int px0 = std::max(0, static_cast<int>(std::floor(x0 / sx)) - 1);
    const int py0 = std::max(0, static_cast<int>(std::floor(y0 / sy)) - 1);
    const int px1 = std::min(width - 1, static_cast<int>(std::ceil(x1 / sx)) + 1);
    const int py1 = std::min(height - 1, static_cast<int>(std::ceil(y1 / sy)) + 1);
    for (int py = py0; py <= py1; ++py) {
      for (int px = px0; px <= px1; ++px) {
        int hits = 0;
        for (int j = 0; j < samples; ++j) {
          for (int i = 0; i < samples; ++i) {
            // Test points sit in the middle of their sub-cells: with 4 samples, at 0.125, 0.375,
            // 0.625 and 0.875 of the pixel.
            Point p{(px + (i + 0.5f) / samples) * sx, (py + (j + 0.5f) / samples) * sy};
            // Turning the point back is equivalent to turning the shape. The clip is tested with
            // the same point, so it turns with its item.
            if (item.rotation != 0) {
              p = Rotate(p, item.pivot, -item.rotation);
            }
            if (Inside(item.shape, p) && (!item.clipped || Inside(item.clip, p))) {
              ++hits;
            }
          }
        }
        if (hits == 0) {
          continue;
        }
        // The paint is read once per pixel, at its centre, and in the item's own coordinates, so a
        // gradient turns with the shape.
        Point centre{(px + 0.5f) * sx, (py + 0.5f) * sy};
        if (item.rotation != 0) {
          centre = Rotate(centre, item.pivot, -item.rotation);
        }
        const Colour paint = PaintAt(item.paint, centre);
        // Paint alpha 0.5 with 8 of 16 hits gives 0.25.
        const float alpha = paint.a * static_cast<float>(hits) / (samples * samples);
        Colour& out = image.At(px, py);
        // Places the paint over what is already there, with colours not multiplied by alpha. Alpha
        // 0.5 over 0.5 gives 0.75, and the new colour then counts for two thirds.
        const float outAlpha = alpha + out.a * (1 - alpha);
        // A fully transparent paint on an empty pixel would otherwise divide by zero.
        if (outAlpha > 0) {
          out.r = (paint.r * alpha + out.r * out.a * (1 - alpha)) / outAlpha;
          out.g = (paint.g * alpha + out.g * out.a * (1 - alpha)) / outAlpha;
          out.b = (paint.b * alpha + out.b * out.a * (1 - alpha)) / outAlpha;
        }
        // Stored last, because the channel sums above still need the old alpha.
        out.a = outAlpha;
      }
    }
  }
  return image;
}

// Writes one element per item in painting order. Gradients and clips are gathered in `defs` on the
// way and put ahead of the body that refers to them.
std::string ToSvg(const Scene& scene) {
  std::string defs;
  std::string body;
  int gradients = 0;
  int clips = 0;
  for (const Item& item : scene.items) {
    const Paint& paint = item.paint;
    std::string colour;
    const bool solid = paint.start.x == paint.end.x && paint.start.y == paint.end.y;
    if (solid) {
      colour = Hex(paint.from);
    } else {
      // Ids count from 1 in each call, so they are unique within one SVG but repeat between two.
      const std::string id = "g" + std::to_string(++gradients);
      defs += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
              Number(paint.start.x) + "\" y1=\"" + Number(paint.start.y) + "\" x2=\"" +
              Number(paint.end.x) + "\" y2=\"" + Number(paint.end.y) +
              "\"><stop offset=\"0\" stop-color=\"" + Hex(paint.from) + "\" stop-opacity=\"" +
              Number(paint.from.a) + "\"/><stop offset=\"1\" stop-color=\"" + Hex(paint.to) +
              "\" stop-opacity=\"" + Number(paint.to.a) + "\"/></linearGradient>\n";
      colour = "url(#" + id + ")";
    }
    const Shape& s = item.shape;
    const bool stroked = s.kind == ShapeKind::RoundRectRing || s.kind == ShapeKind::Ring ||
                         s.kind == ShapeKind::Polyline;
    std::string attributes;
    if (stroked) {
      // Round caps and joins reproduce the round ends that SegmentDistance gives in Render.
      attributes = "fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" + Number(s.width) +
                   "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
      // A gradient carries its alpha in its stops, so a separate opacity is written for solid
      // paints only.
      if (solid && paint.from.a < 1) {
        attributes += " stroke-opacity=\"" + Number(paint.from.a) + "\"";
      }
    } else {
      attributes = "fill=\"" + colour + "\"";
      if (solid && paint.from.a < 1) {
        attributes += " fill-opacity=\"" + Number(paint.from.a) + "\"";
      }
    }
    if (item.clipped) {
      const std::string id = "c" + std::to_string(++clips);
      defs += "<clipPath id=\"" + id + "\">" + ShapeElement(item.clip, "") + "</clipPath>\n";
      attributes += " clip-path=\"url(#" + id + ")\"";
    }
    if (item.rotation != 0) {
      // The transform also applies to the element's clip and gradient, as in Render.
      attributes += " transform=\"rotate(" + Number(item.rotation) + " " + Number(item.pivot.x) +
                    " " + Number(item.pivot.y) + ")\"";
    }
    body += ShapeElement(s, attributes) + "\n";
  }
  // The size equals the view box, so one scene unit is one SVG pixel by default.
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(scene.width) +
                    "\" height=\"" + Number(scene.height) + "\" viewBox=\"0 0 " +
                    Number(scene.width) + " " + Number(scene.height) + "\">\n";
  if (!defs.empty()) {
    svg += "<defs>\n" + defs + "</defs>\n";
  }
  return svg + body + "</svg>\n";
}

}  // namespace hrefwise::art
