// Vector scenes of the program's art: a list of filled shapes drawn in order, each with
// a solid or gradient paint. The same scene renders to pixels (anti-aliased by
// supersampling) and to SVG, so that the desktop icons and the bitmaps agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hrefwise::art {

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;  // channels 0..255, alpha 0..1
};

Colour Rgb(int r, int g, int b, float a = 1.0f);

struct Point {
  float x = 0, y = 0;
};

enum class ShapeKind {
  RoundRect,      // x0,y0..x1,y1 with corner radius
  RoundRectRing,  // the outline of a round rect, `width` thick, centred on its edge
  Circle,         // centre, radius
  Ring,           // centre, radius, `width` thick
  Polyline,       // points joined by strokes of `width` with round caps and joins
  Polygon,        // points, filled by the even-odd rule
};

struct Shape {
  ShapeKind kind = ShapeKind::Circle;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box of a round rect; x0,y0 centre of a circle
  float radius = 0;
  float width = 0;
  std::vector<Point> points;
};

struct Paint {
  Colour from;
  Colour to;  // a gradient from `from` at `start` to `to` at `end`; equal for solid
  Point start, end;
};

struct Item {
  Shape shape;
  Paint paint;
  float rotation = 0;  // degrees, clockwise, about `pivot`
  Point pivot;
  bool clipped = false;  // drawn only inside `clip` (a round rect in the same coordinates)
  Shape clip;
};

struct Scene {
  float width = 0, height = 0;  // design units
  std::vector<Item> items;

  Item& Add(Shape shape, Colour colour);
  Item& Add(Shape shape, Paint paint);
};

Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape RoundRectRing(float x0, float y0, float x1, float y1, float radius, float width);
Shape Circle(float cx, float cy, float radius);
Shape Ring(float cx, float cy, float radius, float width);
Shape Polyline(std::vector<Point> points, float width);
Shape Polygon(std::vector<Point> points);
// Points along an elliptic arc from angle `from` to `to` (degrees, 0 = right, clockwise
// on screen), `steps` segments.
std::vector<Point> Arc(float cx, float cy, float rx, float ry, float from, float to, int steps);
Paint Gradient(Colour from, Point start, Colour to, Point end);

// Straight (not premultiplied) RGBA pixels, top row first.
struct Image {
  int width = 0, height = 0;
  std::vector<Colour> pixels;
  Colour& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Colour& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Renders the scene at width x height pixels (scaled from its design size) over a
// transparent background, each pixel sampled `samples` x `samples` times.
Image Render(const Scene& scene, int width, int height, int samples = 6);

// The scene as an SVG document of its design size.
std::string ToSvg(const Scene& scene);

}  // namespace hrefwise::art
