#include "tests/core/core_fixture.h"

#include <cstring>

#include "core/random.h"

namespace {

class Mines : public CoreTest {
protected:
    // Junk in every mine board, which LayMines must clear.
    static void Scribble()
    {
        std::memset(CpuMineKnowledge, 1, sizeof CpuMineKnowledge);
        std::memset(PlayerMarks, 1, sizeof PlayerMarks);
        std::memset(NeighbourMineCounts, 5, sizeof NeighbourMineCounts);
        std::memset(MineLayout, 1, sizeof MineLayout);
    }

    // The centre block carries the truth; stones there and squares outside it carry nothing.
    static void ExpectOnlyTheCentreRevealed()
    {
        for (int s = 0; s < BOARD_CELLS; s++) {
            int column = s % 9, row = s / 9;
            bool centre = column >= 3 && column <= 6 && row >= 3 && row <= 6;
            int expected = 0;
            if (centre && Board[s] == SQ_EMPTY) expected = MineLayout[s] ? 1 : 2;
            EXPECT_EQ(PlayerMarks[s], expected) << s;
            EXPECT_EQ(CpuMineKnowledge[s], expected) << s;
            EXPECT_EQ(NeighbourMineCounts[s], 0) << s;
        }
    }
};

TEST_F(Mines, NoMinesOrFewerThanNone)
{
    for (int count : {0, -3}) {
        SeedRandomFromTick(1000);
        Scribble();
        LayMines(count);
        EXPECT_EQ(CountMines(), 0);
        ExpectOnlyTheCentreRevealed();
        EXPECT_EQ(PlayerMarks[SquareIndex(3, 3)], 2);
        // Nothing to shuffle, so nothing is drawn.
        EXPECT_EQ(RandomIndex, 0);
    }
}

TEST_F(Mines, SixtyOrMoreFillEveryEmptySquare)
{
    for (int count : {60, 75}) {
        SeedRandomFromTick(1000);
        Scribble();
        LayMines(count);
        EXPECT_EQ(CountMines(), 60);
        EXPECT_EQ(BoardPicture(), "********/********/********/***OX***/***XO***/********/********/********");
        ExpectOnlyTheCentreRevealed();
        EXPECT_EQ(PlayerMarks[SquareIndex(3, 3)], 1);
    }
}

TEST_F(Mines, ThirtyMinesFromAFixedTick)
{
    SeedRandomFromTick(1000);
    Scribble();
    LayMines(30);
    // Worked out by hand from the generator seeded with tick 1000.
    const Rows expected = {"****-***", "******--", "*******-", "---OX***",
                           "-*-XO*--", "-***----", "--*-----", "*-------"};
    EXPECT_EQ(BoardPicture(), Picture(expected));
    EXPECT_EQ(CountMines(), 30);
    ExpectOnlyTheCentreRevealed();
    EXPECT_EQ(PlayerMarks[SquareIndex(4, 6)], 1);
    EXPECT_EQ(PlayerMarks[SquareIndex(3, 4)], 2);
}

TEST_F(Mines, StartingSquaresNeverHoldAMine)
{
    for (std::uint32_t tick : {1u, 77u, 4242u, 99999u}) {
        SeedRandomFromTick(tick);
        ResetBoard();
        LayMines(50);
        EXPECT_EQ(CountMines(), 50) << tick;
        for (int s : {40, 41, 49, 50}) EXPECT_EQ(MineLayout[s], 0) << tick;
    }
}

struct DeduceCase {
    const char* name;
    Rows position;
    // Expected CpuMineKnowledge per square: '0', '1', '2', or '.' for a stone.
    Rows knowledge;
};

const DeduceCase DeduceCases[] = {
    {"a stone without a number makes its neighbours safe",
     {"X-------", "--------", "--------", "--------", "--------", "--------", "--------", "------**"},
     {".2000000", "22000000", "00222200", "00222200", "00222200", "00222200", "00000000", "00000000"}},
    // (1,1) sees two mines in two possible squares; (1,2) then knows both of its own.
    {"a number equal to the possible squares marks them mines",
     {"X*------", "O*------", "--------", "--------", "--------", "--------", "--------", "-------*"},
     {".1000000", ".1000000", "22222200", "00222200", "00222200", "00222200", "00000000", "00000000"}},
    // (2,1) shows 2 among three undetermined squares; the later stone (4,3) makes
    // one of them safe, and only the next pass marks the other two.
    {"a decision by a later stone is used in the next pass",
     {"*X*-----", "XX------", "---X----", "--------", "--------", "--------", "--------", "-------*"},
     {"1.100000", "..222000", "222.2200", "00222200", "00222200", "00222200", "00000000", "00000000"}},
    // No mines left: every undetermined square is safe, also one no stone touches.
    {"no mines left makes everything safe",
     {"--------", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------"},
     {"22222222", "22222222", "22222222", "222..222", "222..222", "22222222", "22222222", "22222222"}},
    // Every square not known safe holds a mine: all undetermined squares are mines,
    // also the corners that no stone touches.
    {"mines left equal to the possible squares",
     {"********", "********", "********", "***OX***", "***XO***", "********", "********", "********"},
     {"11111111", "11111111", "11111111", "111..111", "111..111", "11111111", "11111111", "11111111"}},
};

TEST_F(Mines, DeduceMines)
{
    for (const DeduceCase& c : DeduceCases) {
        SCOPED_TRACE(c.name);
        SetPosition(c.position);
        RefreshNeighbourCounts();
        DeduceMines();
        std::string got;
        for (int row = 1; row <= 8; row++) {
            if (row > 1) got += '/';
            for (int column = 1; column <= 8; column++) {
                int s = SquareIndex(column, row);
                got += Board[s] != SQ_EMPTY ? '.' : static_cast<char>('0' + CpuMineKnowledge[s]);
            }
        }
        EXPECT_EQ(got, Picture(c.knowledge));
    }
}

TEST_F(Mines, DeduceMinesForgetsOldKnowledgeAndRestoresCentreMarks)
{
    SetPosition(Rows{"--------", "--------", "--*-----", "---OX---",
                     "---XO---", "--------", "--------", "-------*"});
    RefreshNeighbourCounts();
    // The human's marks on centre squares, and stale computer knowledge elsewhere.
    PlayerMarks[SquareIndex(3, 3)] = 2;
    PlayerMarks[SquareIndex(6, 6)] = 1;
    PlayerMarks[SquareIndex(1, 1)] = 1;
    CpuMineKnowledge[SquareIndex(1, 8)] = 1;
    DeduceMines();
    EXPECT_EQ(PlayerMarks[SquareIndex(3, 3)], 1);
    EXPECT_EQ(PlayerMarks[SquareIndex(6, 6)], 2);
    EXPECT_EQ(PlayerMarks[SquareIndex(1, 1)], 1); // outside the centre the mark is the human's
    EXPECT_EQ(CpuMineKnowledge[SquareIndex(1, 8)], 0);
    EXPECT_EQ(CpuMineKnowledge[SquareIndex(3, 3)], 1);
}

} // namespace
