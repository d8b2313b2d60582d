// Positions as pictures for the computer player's tests: 'X' black, 'O' white,
// '-' empty (nothing known), '*' empty and known to be a mine, '+' empty and
// known to be safe. Black is to move.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "core/board.h"
#include "core/mines.h"
#include "cpu/driver.h"
#include "cpu/moves.h"
#include "cpu/nodes.h"

using Rows = std::array<const char*, 8>;

inline void SetBoard(const std::string& board)
{
    ASSERT_EQ(board.size(), 64u);
    ResetBoard();
    std::memset(MineLayout, 0, sizeof MineLayout);
    std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
    for (int i = 0; i < 64; ++i) {
        const int s = SquareIndex(i % 8 + 1, i / 8 + 1);
        const char c = board[static_cast<std::size_t>(i)];
        Board[s] = c == 'X' ? SQ_BLACK : c == 'O' ? SQ_WHITE : SQ_EMPTY;
        CpuMineKnowledge[s] = c == '*' ? 1 : c == '+' ? 2 : 0;
    }
}

inline void SetBoard(const Rows& rows)
{
    std::string board;
    for (const char* row : rows) {
        ASSERT_EQ(std::strlen(row), 8u);
        board += row;
    }
    SetBoard(board);
}

inline std::string BoardString()
{
    std::string out;
    for (int i = 0; i < 64; ++i) {
        const int s = SquareIndex(i % 8 + 1, i / 8 + 1);
        const char k = CpuMineKnowledge[s] == 1 ? '*' : CpuMineKnowledge[s] == 2 ? '+' : '-';
        out += Board[s] == SQ_BLACK ? 'X' : Board[s] == SQ_WHITE ? 'O' : k;
    }
    return out;
}

// What the driver sets up before a search, with an empty undo stack.
inline int PrepareTestSearch()
{
    ResetUndoStack();
    return PrepareSearch();
}

inline SearchNode* NewRoot(int value)
{
    SearchNode* root = AllocNode();
    root->firstChild = nullptr;
    root->nextSibling = nullptr;
    root->move = 0;
    root->value = static_cast<std::int16_t>(value);
    return root;
}

// A position reached by random legal moves from the start (passing when
// stuck), with some empty squares marked as known mines or known safe.
inline std::string RandomPosition(unsigned seed, int empties, int mines = 0, int safe = 0)
{
    std::mt19937 rng(seed);
    ResetBoard();
    std::memset(CpuMineKnowledge, 0, sizeof CpuMineKnowledge);
    int side = SQ_BLACK;
    int filled = 60 - empties;
    int passes = 0;
    while (filled > 0 && passes < 2) {
        int legal[64];
        int count = 0;
        for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s)
            if (Board[s] == SQ_EMPTY && (side == SQ_BLACK ? BlackCanPlay(s) : WhiteCanPlay(s)))
                legal[count++] = s;
        if (count == 0) {
            ++passes;
        } else {
            passes = 0;
            ResetUndoStack();
            if (side == SQ_BLACK) PlayBlack(legal[rng() % count]);
            else PlayWhite(legal[rng() % count]);
            --filled;
        }
        side ^= 3;
    }
    // The side to move passes if it must; black to move, so swap the colours
    // when it is white's turn.
    auto canMove = [](int colour) {
        for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s)
            if (Board[s] == SQ_EMPTY && (colour == SQ_BLACK ? BlackCanPlay(s) : WhiteCanPlay(s))) return true;
        return false;
    };
    if (!canMove(side)) side ^= 3;
    if (side == SQ_WHITE)
        for (int s = FIRST_SQUARE; s <= LAST_SQUARE; ++s)
            if (Board[s] == SQ_BLACK || Board[s] == SQ_WHITE) Board[s] ^= 3;
    std::string out = BoardString();
    for (int k = 0; k < mines + safe; ++k) {
        int i = static_cast<int>(rng() % 64);
        if (out[static_cast<std::size_t>(i)] == '-') out[static_cast<std::size_t>(i)] = k < mines ? '*' : '+';
    }
    ResetUndoStack();
    return out;
}

// The state every search must leave as it found it.
struct SearchSnapshot {
    std::string board;
    int discDifference;
    std::uint32_t* undoTop;
    static SearchSnapshot Take() { return {BoardString(), DiscDifference, UndoStackTop}; }
};

inline void ExpectUnchanged(const SearchSnapshot& before)
{
    EXPECT_EQ(BoardString(), before.board);
    EXPECT_EQ(DiscDifference, before.discDifference);
    EXPECT_EQ(UndoStackTop, before.undoTop);
}
