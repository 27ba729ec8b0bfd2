#pragma once
// The figures of the macro editor turned into points of its drawing area. Every point is an
// integer; the maths runs in double and rounds half to even, so a figure gives the same points
// on every run.

#include <cstddef>
#include <optional>
#include <vector>

namespace corvela {

struct MacroPoint {
    int x = 0;
    int y = 0;
    bool operator==(const MacroPoint&) const = default;
};

// The numbers are those of the .mkr file; 3 is not used.
enum class MacroFigure : int { None = 0, Circle = 1, Rectangle = 2, Eight = 4, Spiral = 5, FreeHand = 6 };
// Arrays indexed by figure number hold one entry for every number up to the last figure.
inline constexpr std::size_t kMacroFigureNumbers = static_cast<std::size_t>(MacroFigure::FreeHand) + 1;

std::optional<MacroFigure> macroFigureFromNumber(long long number);

// The most points a slot holds; an eight stops earlier, at kMaxEightPoints.
inline constexpr int kMaxMacroPoints = 10000;
inline constexpr int kMaxEightPoints = 999;
// The default of the steps field; a rectangle edge or free-hand segment gets one point per
// pixel at this value.
inline constexpr int kDefaultMacroSteps = 255;

// A figure drawn from its two clicks: the centre and a point on the radius (circle, eight,
// spiral), or two opposite corners (rectangle).
struct FigureShape {
    MacroFigure figure = MacroFigure::Circle;
    MacroPoint first;
    MacroPoint second;
    int steps = kDefaultMacroSteps;
    double xScale = 1.0;
    double yScale = 1.0;
    double xFactor = 1.0; // angular frequency of X (eight, spiral)
    double yFactor = 1.0;
    MacroPoint offset; // added to every point
};

// Nearest integer, halves to the even neighbour; far-off values are held at +-1e6 first.
int roundHalfEven(double value);

// The distance of the two clicks, rounded.
int figureRadius(MacroPoint first, MacroPoint second);

// The points of a circle, eight, spiral or rectangle in playing order; nothing for the others.
std::vector<MacroPoint> figurePoints(const FigureShape& shape);

// One free-hand segment from the previous point to the pressed one: starts at the previous point
// (each coordinate held at 255 at most) and ends one step before the pressed point.
// offsetFields are the two offset fields as typed.
std::vector<MacroPoint> freeHandSegment(MacroPoint previous, MacroPoint pressed, int steps, MacroPoint offsetFields);

// A free-hand drawing scaled about its first point and moved by the offset.
std::vector<MacroPoint> rescaledFreeHand(const std::vector<MacroPoint>& drawn, double xScale, double yScale,
    MacroPoint offset);

} // namespace corvela
