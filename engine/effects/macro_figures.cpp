/*
 * Turns macro-editor figures into integer points. figurePoints picks a generator by figure, and
 * each generator feeds a PointList that adds the shape's offset and drops points past its limit;
 * the list is then moved out in drawing order. Free-hand drawing is built segment by segment by
 * freeHandSegment and scaled about its first point by rescaledFreeHand. All rounding goes through
 * roundHalfEven.
 */
#include "effects/macro_figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvela {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Collects points up to a limit, moved by the offset.
class PointList {
public:
    PointList(MacroPoint offset, int limit) : offset_(offset), limit_(limit) {}
    bool full() const { return static_cast<int>(points_.size()) >= limit_; }
    void add(int x, int y)
    {
        // Points past the limit are dropped without notice; the circle and eight loops also check
        // full() so they can stop early.
        if (!full())
            points_.push_back({x + offset_.x, y + offset_.y});
    }
    // The points are moved out, so take is called once, after the last add.
    std::vector<MacroPoint> take() { return std::move(points_); }

private:
    MacroPoint offset_;
    int limit_;
    std::vector<MacroPoint> points_;
};

// Points of one edge or segment: the pixel count scaled by steps / 255, at least one.
int sampleCount(double length, int steps)
{
    const double factor = steps / 255.0;
    // The length is rounded first and then scaled. With length 100.4 and steps 255 this gives 100;
    // with steps 128 it gives round(100 × 0.502) = 50; a zero length still gives 1.
    return std::max(1, roundHalfEven(roundHalfEven(std::abs(length)) * factor));
}

void addCircle(PointList& points, const FigureShape& shape, int radius, int steps)
{
    const auto [x1, y1] = shape.first;
    for (int i = 1; i <= steps && !points.full(); ++i) {
        // i runs from 1 to steps, so the first point is one step past angle 0 and the last is back
        // at angle 2π. For radius 10 and steps 4 the offsets are (0,10), (-10,0), (0,-10), (10,0).
        const double angle = kTwoPi * i / steps;
        points.add(roundHalfEven(std::cos(angle) * radius * shape.xScale) + x1,
            roundHalfEven(std::sin(angle) * shape.yScale * radius) + y1);
    }
}

void addEight(PointList& points, const FigureShape& shape, int radius, int steps)
{
    const auto [x1, y1] = shape.first;
    for (int i = 1; i <= steps && !points.full(); ++i) {
        // X and Y get separate angular frequencies, so xFactor 1 with yFactor 2 crosses itself
        // like an eight; the limit here is kMaxEightPoints.
        const double xAngle = kTwoPi * i * shape.xFactor / steps;
        const double yAngle = kTwoPi * i * shape.yFactor / steps;
        points.add(roundHalfEven(std::cos(xAngle) * radius * shape.xScale) + x1,
            roundHalfEven(std::sin(yAngle) * shape.yScale * radius) + y1);
    }
}

void addSpiral(PointList& points, const FigureShape& shape, int radius, int steps)
{
    const int x1 = shape.first.x; // named, not bound: the lambda below uses them
    const int y1 = shape.first.y;
    // rho grows by radius/steps per point up to the radius and then shrinks back. For radius 100
    // and steps 4 the growth is 25 and rho starts at 0.39; each loop adds four points, eight in
    // all.
    const double growth = static_cast<double>(radius) / steps;
    double rho = radius / 255.0;
    auto add = [&](int i) {
        points.add(roundHalfEven(std::cos(kTwoPi * i * shape.xFactor / steps) * shape.xScale * rho) + x1,
            roundHalfEven(std::sin(kTwoPi * i * shape.yFactor / steps) * shape.yScale * rho) + y1);
    };
    for (int i = 1; i <= steps && rho < radius; ++i) {
        add(i);
        rho += growth;
    }
    for (int i = 1; i <= steps && rho >= 0; ++i) {
        add(i);
        rho -= growth;
    }
}

void addRectangle(PointList& points, const FigureShape& shape, int steps)
{
    const double width = shape.second.x - shape.first.x;
    const double height = shape.first.y - shape.second.y;
    // Scaling keeps the rectangle centred between the clicks. With corners (0,100) and (100,0) and
    // xScale 0.5, the X edges sit at 25 and 75.
    const double ax = shape.first.x + (width - shape.xScale * width) / 2;
    const double ay = shape.first.y - (height - shape.yScale * height) / 2;
    const double bx = ax + shape.xScale * width;
    const double cy = ay - shape.yScale * height;
    const double across = shape.xScale * width;
    const double down = shape.yScale * height;

    // Each edge's points start one stride past its start corner and end on the next corner, so no
    // corner is added twice.
    auto edge = [&](double length, auto point) {
        const int count = sampleCount(length, steps);
        const double stride = length / count;
        for (int k = 1; k <= count; ++k)
            point(k * stride);
    };
    edge(across, [&](double d) { points.add(roundHalfEven(ax + d), roundHalfEven(ay)); });
    edge(down, [&](double d) { points.add(roundHalfEven(bx), roundHalfEven(ay - d)); });
    edge(across, [&](double d) { points.add(roundHalfEven(bx - d), roundHalfEven(cy)); });
    edge(down, [&](double d) { points.add(roundHalfEven(ax), roundHalfEven(cy + d)); });
}

} // namespace

std::optional<MacroFigure> macroFigureFromNumber(long long number)
{
    switch (number) {
    case 0: return MacroFigure::None;
    case 1: return MacroFigure::Circle;
    case 2: return MacroFigure::Rectangle;
    case 4: return MacroFigure::Eight;
    case 5: return MacroFigure::Spiral;
    case 6: return MacroFigure::FreeHand;
    default: return std::nullopt;
    }
}

int roundHalfEven(double value)
{
    // NaN gives 0 rather than reaching the int cast. nearbyint follows the current rounding mode,
    // which by default rounds to nearest with halves to even, so 2.5 gives 2 and 3.5 gives 4.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(value, -1e6, 1e6)));
}

int figureRadius(MacroPoint first, MacroPoint second)
{
    const double dx = first.x - second.x;
    const double dy = first.y - second.y;
    // For example, clicks (0,0) and (3,4) give 5.
    return roundHalfEven(std::sqrt(dx * dx + dy * dy));
}

std::vector<MacroPoint> figurePoints(const FigureShape& shape)
{
    // Steps of 0 or below become 1, so a circle then has the single point at angle 2π.
    const int steps = std::clamp(shape.steps, 1, kMaxMacroPoints);
    const int radius = figureRadius(shape.first, shape.second);
    PointList points(shape.offset, shape.figure == MacroFigure::Eight ? kMaxEightPoints : kMaxMacroPoints);
    switch (shape.figure) {
    case MacroFigure::Circle: addCircle(points, shape, radius, steps); break;
    case MacroFigure::Eight: addEight(points, shape, radius, steps); break;
    case MacroFigure::Spiral: addSpiral(points, shape, radius, steps); break;
    case MacroFigure::Rectangle: addRectangle(points, shape, steps); break;
    case MacroFigure::None:
    case MacroFigure::FreeHand: break;
    }
    return points.take();
}

std::vector<MacroPoint> freeHandSegment(MacroPoint previous, MacroPoint pressed, int steps, MacroPoint offsetFields)
{
    previous = {std::min(previous.x, 255), std::min(previous.y, 255)};
    const double dx = previous.x - pressed.x;
    const double dy = previous.y - pressed.y;
    const int count = std::min(sampleCount(std::sqrt(dx * dx + dy * dy), std::clamp(steps, 1, kMaxMacroPoints)), kMaxMacroPoints);
    PointList points(offsetFields, kMaxMacroPoints);
    // k runs downwards, so the first point is the previous one and the last is one step short of
    // pressed. For previous (10,0), pressed (0,0) and steps 255 the count is 10, giving x = 10, 9,
    // ..., 1 before the offset is added.
    for (int k = count; k >= 1; --k)
        points.add(pressed.x + roundHalfEven(dx / count * k), pressed.y + roundHalfEven(dy / count * k));
    return points.take();
}

std::vector<MacroPoint> rescaledFreeHand(const std::vector<MacroPoint>& drawn, double xScale, double yScale,
    MacroPoint offset)
{
    std::vector<MacroPoint> points;
    if (drawn.empty())
        return points;
    // The first point maps onto itself plus the offset. For example, (10,10) and (20,10) with
    // xScale 0.5 become (10,10) and (15,10).
    const MacroPoint origin = drawn.front();
    points.reserve(drawn.size());
    for (const MacroPoint& point : drawn) {
        points.push_back({roundHalfEven((point.x - origin.x) * xScale) + origin.x + offset.x,
            roundHalfEven((point.y - origin.y) * yScale) + origin.y + offset.y});
    }
    return points;
}

} // namespace corvela
