#include "hrefwise/resources/art/designs.h"

#include "hrefwise/resources/art/stroke_font.h"

namespace hrefwise::art {
namespace {

const Colour kDeep = Rgb(28, 62, 122);
const Colour kSky = Rgb(84, 168, 218);
const Colour kPaper = Rgb(250, 251, 253);
const Colour kPaperShade = Rgb(214, 226, 238);
const Colour kLine = Rgb(170, 186, 204);
const Colour kInk = Rgb(34, 58, 98);
const Colour kLink = Rgb(36, 112, 214);
const Colour kOrange = Rgb(246, 152, 38);
const Colour kGreen = Rgb(58, 176, 92);
const Colour kRed = Rgb(222, 72, 60);
const Colour kWhite = Rgb(255, 255, 255);

Colour WithAlpha(Colour c, float a) {
  c.a = a;
  return c;
}

Paint Solid(Colour c) {
  return Paint{c, c, {}, {}};
}

Item& Rotated(Item& item, float degrees, Point pivot) {
  item.rotation = degrees;
  item.pivot = pivot;
  return item;
}

// Three chain links along an axis through (cx, cy), `size` long, turned by `angle`: two
// rings and, between them, a ring seen edge-on that passes through both.
void AddChain(Scene& scene, float cx, float cy, float size, float angle, Colour rings,
              Colour middle, bool broken = false) {
  const float s = size / 1.2f;
  const float stroke = 0.1f * s;
  const float half = 0.25f * s, r = 0.15f * s;
  const float gap = broken ? 0.12f * s : 0;
  const float ax = cx - 0.33f * s - gap, bx = cx + 0.33f * s + gap;
  const Point pivot{cx, cy};
  Rotated(scene.Add(RoundRectRing(ax - half, cy - r, ax + half, cy + r, r, stroke), rings), angle,
          pivot);
  Rotated(scene.Add(RoundRectRing(bx - half, cy - r, bx + half, cy + r, r, stroke), rings), angle,
          pivot);
  if (broken) {
    // Sparks where the middle link was.
    for (float dir : {-1.0f, 1.0f}) {
      Rotated(scene.Add(Polyline({{cx + dir * 0.02f * s, cy - 0.2f * s},
                                  {cx + dir * 0.08f * s, cy - 0.34f * s}},
                                 0.05f * s),
                        kOrange),
              angle, pivot);
      Rotated(scene.Add(Polyline({{cx - dir * 0.02f * s, cy + 0.2f * s},
                                  {cx - dir * 0.08f * s, cy + 0.34f * s}},
                                 0.05f * s),
                        kOrange),
              angle, pivot);
    }
    return;
  }
  Rotated(scene.Add(Polyline({{cx - 0.2f * s, cy}, {cx + 0.2f * s, cy}}, stroke * 1.15f), middle),
          angle, pivot);
  // The right ring passes over the middle link: draw its near end again on top.
  Item& over =
      Rotated(scene.Add(RoundRectRing(bx - half, cy - r, bx + half, cy + r, r, stroke), rings),
              angle, pivot);
  over.clipped = true;
  over.clip = RoundRect(bx - half - stroke, cy - 0.05f * s, bx - half + stroke, cy + r + stroke, 0);
}

// A sheet of paper with a folded corner and lines of text.
void AddPage(Scene& scene, float x, float y, float w, float h, int lines, Colour paper = kPaper) {
  const float fold = w * 0.26f;
  scene.Add(RoundRect(x + 2, y + 3, x + w + 2, y + h + 3, 3), WithAlpha(kDeep, 0.25f));
  scene.Add(Polygon({{x, y}, {x + w - fold, y}, {x + w, y + fold}, {x + w, y + h}, {x, y + h}}),
            paper);
  scene.Add(Polygon({{x + w - fold, y}, {x + w, y + fold}, {x + w - fold, y + fold}}), kPaperShade);
  for (int i = 0; i < lines; ++i) {
    const float ly = y + fold + 6 + i * (h - fold - 10) / std::max(lines, 1);
    const float right = x + w - 7 - ((i * 7) % 3) * w * 0.12f;
    scene.Add(Polyline({{x + 7, ly}, {right, ly}}, 2.6f), kLine);
  }
}

void AddBadge(Scene& scene, float cx, float cy, float r, Colour colour) {
  scene.Add(Circle(cx + 1, cy + 2, r), WithAlpha(kDeep, 0.3f));
  scene.Add(Circle(cx, cy, r), colour);
  scene.Add(Ring(cx, cy, r - 0.5f, 1.6f), WithAlpha(kWhite, 0.9f));
}

void AddTick(Scene& scene, float cx, float cy, float size, float stroke, Colour colour) {
  scene.Add(Polyline({{cx - 0.45f * size, cy},
                      {cx - 0.12f * size, cy + 0.32f * size},
                      {cx + 0.48f * size, cy - 0.36f * size}},
                     stroke),
            colour);
}

// The background shared by the step pictures and the progress dots at the bottom.
void AddStepFrame(Scene& scene, int step) {
  const float w = kStepWidth, h = kStepHeight;
  scene.Add(RoundRect(0, 0, w, h, 0), Gradient(kDeep, {0, 0}, kSky, {w * 0.3f, h}));
  scene.Add(Circle(w * 0.95f, h * 0.08f, 70), WithAlpha(kWhite, 0.07f));
  scene.Add(Circle(w * 0.05f, h * 0.86f, 60), WithAlpha(kWhite, 0.06f));
  scene.Add(Ring(w * 0.5f, h * 0.49f, 62, 1.5f), WithAlpha(kWhite, 0.16f));
  // The brand at the top.
  AddChain(scene, w / 2, 34, 62, -30, kWhite, kOrange);
  // One dot per step; the current one is larger and solid.
  const float spacing = 15;
  const float left = w / 2 - spacing * (kStepCount - 1) / 2;
  for (int i = 0; i < kStepCount; ++i) {
    const float x = left + spacing * i;
    if (i == step) {
      scene.Add(Circle(x, h - 26, 5.2f), kWhite);
      scene.Add(Circle(x, h - 26, 2.4f), kOrange);
    } else {
      scene.Add(Circle(x, h - 26, 3.2f), WithAlpha(kWhite, i < step ? 0.7f : 0.35f));
    }
  }
}

void AddCard(Scene& scene, float x0, float y0, float x1, float y1) {
  scene.Add(RoundRect(x0 + 2, y0 + 3, x1 + 2, y1 + 3, 8), WithAlpha(kDeep, 0.3f));
  scene.Add(RoundRect(x0, y0, x1, y1, 8), Gradient(kWhite, {0, y0}, Rgb(232, 240, 248), {0, y1}));
}

}  // namespace

Scene StepPicture(int step) {
  Scene scene{kStepWidth, kStepHeight, {}};
  AddStepFrame(scene, step);
  const float cx = kStepWidth / 2.0f, cy = kStepHeight * 0.49f;
  switch (step) {
    case 0: {  // Welcome: the whole chain, large, with a sparkle.
      AddChain(scene, cx, cy, 112, -35, kWhite, kOrange);
      for (const Point p : {Point{cx + 36, cy - 44}, Point{cx - 42, cy + 40}}) {
        scene.Add(Polyline({{p.x - 7, p.y}, {p.x + 7, p.y}}, 2.4f), kWhite);
        scene.Add(Polyline({{p.x, p.y - 7}, {p.x, p.y + 7}}, 2.4f), kWhite);
      }
      break;
    }
    case 1: {  // File list: a stack of pages and a plus.
      AddPage(scene, cx - 40, cy - 50, 58, 76, 5, Rgb(226, 234, 244));
      AddPage(scene, cx - 30, cy - 40, 58, 76, 5, Rgb(238, 243, 249));
      AddPage(scene, cx - 20, cy - 30, 58, 76, 5);
      AddBadge(scene, cx + 30, cy + 42, 15, kGreen);
      scene.Add(Polyline({{cx + 22, cy + 42}, {cx + 38, cy + 42}}, 3.6f), kWhite);
      scene.Add(Polyline({{cx + 30, cy + 34}, {cx + 30, cy + 50}}, 3.6f), kWhite);
      break;
    }
    case 2: {  // Search options: a card of check boxes.
      AddCard(scene, cx - 46, cy - 50, cx + 46, cy + 50);
      for (int i = 0; i < 4; ++i) {
        const float y = cy - 31 + i * 21;
        scene.Add(RoundRectRing(cx - 34, y - 7, cx - 20, y + 7, 3, 2.2f), kInk);
        scene.Add(Polyline({{cx - 10, y}, {cx + 32 - (i % 2) * 12, y}}, 3), kLine);
        if (i != 2) {
          AddTick(scene, cx - 26, y - 1, 14, 3.2f, kGreen);
        }
      }
      break;
    }
    case 3: {  // Scan: a page under a magnifying glass that finds a link.
      AddPage(scene, cx - 38, cy - 48, 64, 86, 6);
      scene.Add(Polyline({{cx - 31, cy + 4}, {cx + 6, cy + 4}}, 3), kLink);
      scene.Add(Circle(cx + 6, cy + 8, 22), WithAlpha(Rgb(200, 228, 255), 0.45f));
      scene.Add(Ring(cx + 6, cy + 8, 22, 6), kInk);
      scene.Add(Polyline({{cx + 22, cy + 24}, {cx + 40, cy + 42}}, 9), kInk);
      scene.Add(Polyline({{cx + 23, cy + 25}, {cx + 38, cy + 40}}, 4), kOrange);
      break;
    }
    case 4: {  // Search results: a broken link becomes whole.
      AddChain(scene, cx, cy - 40, 74, 0, kWhite, kOrange, true);
      scene.Add(Polyline({{cx, cy - 16}, {cx, cy + 12}}, 4), kWhite);
      scene.Add(Polyline({{cx - 9, cy + 3}, {cx, cy + 13}, {cx + 9, cy + 3}}, 4), kWhite);
      AddChain(scene, cx, cy + 40, 74, 0, kWhite, kGreen);
      break;
    }
    case 5: {  // Link deletion options: a broken link and the choice of what to do.
      AddChain(scene, cx, cy - 46, 74, 0, kWhite, kOrange, true);
      AddCard(scene, cx - 46, cy - 18, cx + 46, cy + 56);
      for (int i = 0; i < 3; ++i) {
        const float y = cy + 1 + i * 19;
        scene.Add(Ring(cx - 27, y, 6, 2.2f), kInk);
        if (i == 1) {
          scene.Add(Circle(cx - 27, y, 3), kLink);
        }
        scene.Add(Polyline({{cx - 13, y}, {cx + 30 - (i % 2) * 10, y}}, 3), kLine);
      }
      AddBadge(scene, cx + 34, cy - 18, 11, kRed);
      scene.Add(Polyline({{cx + 29, cy - 18}, {cx + 39, cy - 18}}, 3.2f), kWhite);
      break;
    }
    default: {  // Processing: the page is rewritten, its backup kept behind it.
      AddPage(scene, cx - 40, cy - 52, 56, 74, 5, Rgb(220, 228, 238));
      AddPage(scene, cx - 18, cy - 34, 58, 78, 5);
      scene.Add(Polyline(Arc(cx + 11, cy + 5, 17, 17, 200, 470, 30), 4.5f), kLink);
      scene.Add(Polygon({{cx + 22, cy - 18}, {cx + 31, cy - 6}, {cx + 16, cy - 4}}), kLink);
      AddBadge(scene, cx + 30, cy + 46, 14, kGreen);
      AddTick(scene, cx + 30, cy + 47, 14, 3.4f, kWhite);
      break;
    }
  }
  return scene;
}

Scene WelcomeLogo() {
  Scene scene{280, 115, {}};
  AddChain(scene, 50, 54, 86, -35, kLink, kOrange);
  // The word is made to end a margin before the picture's right edge (drawn at the first
  // size it ended past the edge, its last letter was cut off).
  constexpr float kRightMargin = 8;
  float capHeight = 30;
  float stroke = 5.4f;
  const float left = 98;
  while (left + TextWidth("Hrefwise", capHeight, stroke) > scene.width - kRightMargin) {
    capHeight -= 0.5f;
    stroke = capHeight * 0.18f;
  }
  const float end = AddText(scene, "Hrefwise", left, 70, capHeight, stroke,
                            Gradient(kInk, {0, 40}, kLink, {0, 72}));
  scene.Add(Polyline(Arc((left + end) / 2, 8, (end - left) / 2 + 4, 80, 118, 62, 24), 4), kOrange);
  return scene;
}

Scene HrefwiseIcon() {
  Scene scene{256, 256, {}};
  scene.Add(RoundRect(8, 8, 248, 248, 52), Gradient(kDeep, {0, 8}, kSky, {90, 248}));
  scene.Add(Circle(200, 40, 110), WithAlpha(kWhite, 0.08f));
  AddChain(scene, 128, 128, 230, -40, kWhite, kOrange);
  return scene;
}

Scene RevertoIcon() {
  Scene scene{256, 256, {}};
  scene.Add(RoundRect(8, 8, 248, 248, 52), Gradient(Rgb(196, 96, 20), {0, 8}, kOrange, {90, 248}));
  scene.Add(Circle(200, 40, 110), WithAlpha(kWhite, 0.1f));
  // A page and the arrow that turns it back to its earlier version.
  scene.Add(RoundRect(86, 66, 178, 188, 10), WithAlpha(kDeep, 0.25f));
  scene.Add(RoundRect(80, 60, 172, 182, 10), kPaper);
  for (int i = 0; i < 4; ++i) {
    const float y = 92 + i * 22;
    scene.Add(Polyline({{100, y}, {152.0f - (i % 2) * 18, y}}, 8), kLine);
  }
  scene.Add(Polyline(Arc(128, 136, 78, 78, 200, -60, 40), 20), kWhite);
  scene.Add(Polyline(Arc(128, 136, 78, 78, 200, -60, 40), 11), kDeep);
  scene.Add(Polygon({{28, 90}, {78, 88}, {46, 132}}), kDeep);
  return scene;
}

Scene RevertoBanner() {
  Scene scene{338, 49, {}};
  scene.Add(RoundRect(0, 0, 338, 49, 0), Gradient(kDeep, {0, 0}, kSky, {338, 49}));
  scene.Add(Circle(300, -10, 60), WithAlpha(kWhite, 0.08f));
  scene.Add(Circle(30, 60, 44), WithAlpha(kWhite, 0.06f));
  // A turning-back arrow around a page, then the name.
  scene.Add(RoundRect(14, 10, 34, 38, 3), kPaper);
  for (int i = 0; i < 3; ++i) {
    scene.Add(Polyline({{18, 18.0f + i * 6}, {30.0f - (i % 2) * 4, 18.0f + i * 6}}, 2), kLine);
  }
  scene.Add(Polyline(Arc(24, 25, 17, 17, 200, -60, 30), 3.2f), kOrange);
  scene.Add(Polygon({{4, 17}, {14, 17}, {8, 25}}), kOrange);
  AddText(scene, "Reverto", 56, 37, 25, 4.6f, Solid(kWhite));
  scene.Add(Polyline({{200, 36}, {324, 36}}, 2), WithAlpha(kWhite, 0.35f));
  AddChain(scene, 292, 22, 40, -30, WithAlpha(kWhite, 0.85f), kOrange);
  return scene;
}

Scene HandCursor() {
  Scene scene{32, 32, {}};
  const Colour outline = Rgb(0, 0, 0);
  // Index finger up with its tip at 5,1; the other fingers folded into the palm.
  const std::vector<Point> hand = {
      {3.5f, 3},      {4, 1.6f},      {5, 1},      {6, 1.6f},     {6.5f, 3},      {6.5f, 11},
      {7.2f, 10},     {8.6f, 10},     {9.5f, 11},  {9.8f, 11.6f}, {10.5f, 10.8f}, {12, 10.8f},
      {12.8f, 11.8f}, {13.3f, 12.4f}, {14, 11.8f}, {15.4f, 12},   {16, 13.5f},    {16, 18},
      {15, 21.5f},    {14, 23},       {6.5f, 23},  {5.5f, 21},    {2, 16.5f},     {1.4f, 15},
      {2.2f, 13.8f},  {3.5f, 14.2f},  {3.5f, 3}};
  scene.Add(Polyline(hand, 1.6f), outline);
  scene.Add(Polygon(hand), kWhite);
  scene.Add(Polyline(hand, 1.0f), outline);
  for (float x : {9.6f, 12.9f}) {
    scene.Add(Polyline({{x, 12}, {x, 15}}, 0.8f), outline);
  }
  scene.Add(Polyline({{6.5f, 11}, {6.5f, 15}}, 0.8f), outline);
  return scene;
}

}  // namespace hrefwise::art
