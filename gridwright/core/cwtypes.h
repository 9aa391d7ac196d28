#pragma once

// Values shared by every part of Gridwright. Each subsystem keeps its own
// types in its own headers; only what several of them need lives here.

#include <cstdint>

// An empty square, and a letter still to be found in a word pattern; users
// see it as '?'.
constexpr char EmptyLetter = 7;

// The longest word in lists, slots, patterns, fills and anagrams.
constexpr int MaxWordLength = 50;

// The most columns or rows a puzzle has: the New dialog offers no more and
// the puzzle reader takes no more.
constexpr int MaxPuzzleSize = 100;

// Directions, in arguments and in stored bytes.
constexpr int DirDown = 0;
constexpr int DirAcross = 1;

// Colours are Windows colour values ($00BBGGRR).
using TColor = std::uint32_t;
constexpr TColor clNone = 0x1FFFFFFF; // no colour
constexpr TColor clDefault = 0x20000000; // the grid's default

// A drawing rectangle as the painters compute it: Right and Bottom are the
// edges, not the last pixel inside (unlike QRect), and y may grow upwards
// while printing.
struct TRect
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    TRect translated(std::int32_t dx, std::int32_t dy) const
    {
        return { Left + dx, Top + dy, Right + dx, Bottom + dy };
    }
    bool operator==(const TRect &) const = default;
};

// Whether a puzzle window is filling, or holds a fill that waits for a decision.
enum TFillState : std::uint8_t {
    flIdle = 0,
    flFilling = 1,
    flFinished = 2,
};
