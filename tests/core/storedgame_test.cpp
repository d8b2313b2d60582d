/*
 * Checks that a game written out as text loads back into the same global game state, and that
 * damaged texts are refused without touching it. The fixture puts a known middle game into the
 * globals, and a snapshot copies them so that states can be compared before and after a load.
 * Tests format the globals, then overwrite them or edit the text, and load. An edited text gets a
 * new check value, so its refusal has to come from the rules for its contents.
 */
#include "tests/core/core_fixture.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/random.h"
#include "core/storedgame.h"

namespace {

// Everything a stored game holds, to compare a game before and after.
struct GameSnapshot {
    std::vector<std::int8_t> board, mines, known, marks, counts;
    int side, move, black, white, level, randomIndex;
    BoardSquare cursor;
    std::vector<std::uint16_t> random;
    // Compares member by member, so a field added here joins the comparison by itself.
    friend bool operator==(const GameSnapshot&, const GameSnapshot&) = default;
};

GameSnapshot Snapshot()
{
    auto cells = [](const std::int8_t* b) { return std::vector<std::int8_t>(b, b + BOARD_CELLS); };
    // The values fill the struct by position, so their order must follow the member declarations;
    // two ints swapped here would still compile.
    return {cells(Board),  cells(MineLayout),  cells(CpuMineKnowledge), cells(PlayerMarks),
            cells(NeighbourMineCounts), SideToMove, MoveNumber, BlackPlayer, WhitePlayer,
            CpuLevel, RandomIndex, CursorSquare,
            std::vector<std::uint16_t>(RandomTable, RandomTable + RANDOM_TABLE_SIZE)};
}

// The check of the store's own format, to make texts that pass it.
std::string Signed(std::string body)
{
    // This is 32-bit FNV-1a: each byte is XORed in before the multiplication, and the product
    // wraps modulo 2^32.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : body) {
        h ^= c;
        h *= 16777619u;
    }
    char check[32];
    // Padding to eight hex digits keeps the line the same length for every hash, zeros in front
    // included.
    std::snprintf(check, sizeof check, "CHECK=%08x\n", h);
    return body + check;
}

// Cuts at the last "CHECK=", so what remains can be edited and given to Signed again.
std::string Unsigned(const std::string& text) { return text.substr(0, text.rfind("CHECK=")); }

// A game in the middle: white to move at move 12, mines, knowledge, marks and
// numbers, a cursor, and a generator that has drawn a few numbers.
class StoredGameTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        SeedRandomFromTick(0x12345678u);
        for (int i = 0; i < 7; ++i) RandomInRange(1, 8);
        SetPosition(Rows{"--*-----", "---X----", "--XXO*--", "--OXXO--",
                         "--XOOO--", "---*X---", "-*------", "-------*"});
        RefreshNeighbourCounts();
        CpuMineKnowledge[SquareIndex(3, 1)] = 1;
        CpuMineKnowledge[SquareIndex(8, 8)] = 2;
        PlayerMarks[SquareIndex(2, 7)] = 1;
        PlayerMarks[SquareIndex(1, 1)] = 2;
        // The damage test searches the text for these settings as literals, such as SIDE=2,
        // MOVE=12 and CURSOR=5,6, so a change here needs the same change there.
        SideToMove = SQ_WHITE;
        MoveNumber = 12;
        BlackPlayer = PLAYER_CPU;
        WhitePlayer = PLAYER_HUMAN;
        CpuLevel = 3;
        CursorSquare = {5, 6};
    }

    // Another state altogether, so that a load that changes nothing shows.
    static void Scramble()
    {
        SeedRandomFromTick(99);
        ResetBoard();
        LayMines(0);
        SideToMove = SQ_BLACK;
        MoveNumber = 0;
        BlackPlayer = PLAYER_HUMAN;
        WhitePlayer = PLAYER_CPU;
        CpuLevel = 1;
        CursorSquare = {0, 0};
    }
};

TEST_F(StoredGameTest, RoundTripGivesBackTheWholeGameAndTheSameDraws)
{
    const GameSnapshot before = Snapshot();
    const std::string text = FormatStoredGame(1);
    std::vector<int> draws;
    // Drawn after the text was made, so the text holds the generator as it was before these 40
    // numbers and a load must replay them.
    for (int i = 0; i < 40; ++i) draws.push_back(RandomInRange(0, 1000));

    Scramble();
    int box = 0;
    ASSERT_EQ(LoadStoredGame(text, &box), 1);
    EXPECT_EQ(box, 1);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(FormatStoredGame(1), text);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(RandomInRange(0, 1000), draws[i]) << "draw " << i;
}

TEST_F(StoredGameTest, GameOverComesBackOnlyWithItsResultBoxOpen)
{
    // A move number of -1 marks a finished game: it loads with box 1 and is refused with box 0, as
    // is move 0 below.
    MoveNumber = -1;
    int box = 0;
    EXPECT_EQ(LoadStoredGame(FormatStoredGame(1), &box), 1);
    EXPECT_EQ(box, 1);
    EXPECT_EQ(LoadStoredGame(FormatStoredGame(0), &box), 0);
    MoveNumber = 0;
    EXPECT_EQ(LoadStoredGame(FormatStoredGame(0), &box), 0);
}

TEST_F(StoredGameTest, DamagedTextIsRefusedAndChangesNothing)
{
    const std::string good = FormatStoredGame(0);
    const std::string body = Unsigned(good);
    // Replaces the first match only and signs the result. If nothing matches, the expectation
    // fails, since the text would otherwise be a good one.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string b = body;
        const std::size_t at = b.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) b.replace(at, from.size(), to);
        return Signed(b);
    };
    const std::size_t boardAt = body.find("BOARD=") + 6;
    std::string stoneOnMine = body;
    // Puts a 1 in the third cell of both the mines and the board, giving a stone and a mine on one
    // square.
    stoneOnMine[body.find("MINES=") + 6 + 2] = '1';
    stoneOnMine[boardAt + 2] = '1';
    std::string digitTooHigh = body;
    // Stones are 1 and 2, so 3 is the first digit out of range.
    digitTooHigh[boardAt] = '3';

    std::vector<std::string> bad = {
        "",
        good.substr(0, good.size() - 1),
        good + "\n",
        Signed(""),
        replaced("KOLVANE GAME 1", "KOLVANE GAME 2"),
        replaced("SIDE=2", "SIDE=3"),
        replaced("MOVE=12", "MOVE=0"),
        replaced("MOVE=12", "MOVE=62"),
        replaced("MOVE=12", "MOVE=12x"),
        replaced("MOVE=12", "MOVE= 12"),
        replaced("BLACK=1", "BLACK=0"),
        replaced("LEVEL=3", "LEVEL=5"),
        replaced("CURSOR=5,6", "CURSOR=0,6"),
        replaced("CURSOR=5,6", "CURSOR=9,6"),
        replaced("CURSOR=5,6", "CURSOR=5"),
        replaced("BOX=0", "BOX=2"),
        replaced("KNOWN=", "KNOWN=0"),
        replaced("SIDE=2\n", ""),
        replaced("SIDE=2\n", "SIDE=2\nSIDE=2\n"),
        replaced("RANDOM=", "RANDOM=31,"),
        replaced("RANDOM=7,", "RANDOM=7,40000,"),
        Signed(body.substr(0, body.rfind(',')) + "\n"), // 30 words of the generator
        Signed(body + "EXTRA=1\n"),
        Signed(stoneOnMine),
        Signed(digitTooHigh),
    };
    // Every text cut short, and every byte changed.
    for (std::size_t n = 0; n < good.size(); ++n) bad.push_back(good.substr(0, n));
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string changed = good;
        // Flipping one bit guarantees a different byte, often a plausible one: '1' (0x31) becomes
        // '5' (0x35), which only the check can tell from a real value.
        changed[i] = static_cast<char>(changed[i] ^ 0x04);
        bad.push_back(changed);
    }

    const GameSnapshot before = Snapshot();
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // 7 is no valid box value, so a refused load that writes to it shows.
        int box = 7;
        EXPECT_EQ(LoadStoredGame(bad[i], &box), 0) << "case " << i << ":\n" << bad[i];
        EXPECT_EQ(box, 7);
    }
    EXPECT_TRUE(Snapshot() == before);
    int box = 0;
    // The undamaged text still loads, so the refusals above were due to the damage.
    EXPECT_EQ(LoadStoredGame(good, &box), 1);
}

} // namespace
