// The engine tool's line protocol on fixed inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "cpu/budget.h"
#include "tools/engine/engine.h"

namespace {

std::string Rows(const char* const (&rows)[8])
{
    std::string board;
    for (const char* row : rows) board += row;
    return board;
}

const std::string START = Rows({"--------", "--------", "--------", "---OX---", "---XO---", "--------", "--------", "--------"});

// Tests that lower the search budget give it back.
struct BudgetGuard {
    std::uint64_t saved = SearchBudget;
    ~BudgetGuard() { SearchBudget = saved; }
};

TEST(EngineProtocol, EvaluatesTheStartAndTheFirstMove)
{
    EXPECT_EQ(AnswerCommand("eval " + START), "0 0");
    const std::string after31 =
        Rows({"--------", "--------", "---X----", "---XX---", "---XO---", "--------", "--------", "--------"});
    EXPECT_EQ(AnswerCommand("eval " + after31), "-871 -871");
}

TEST(EngineProtocol, PerftFromTheStart)
{
    const long long leaves[] = {1, 4, 12, 56, 244, 1396, 8200};
    for (int depth = 0; depth <= 6; ++depth) {
        EXPECT_EQ(AnswerCommand("perft " + std::to_string(depth) + " " + START), std::to_string(leaves[depth]))
            << "depth " << depth;
    }
}

TEST(EngineProtocol, PerftPassesAndFinishedGames)
{
    // Nine empty squares: no line is longer than eighteen plies, so every
    // depth from there on counts the same finished games.
    const std::string late = Rows({"X-XOOO--", "XXXXXXOX", "XOXXOOOO", "OXXOXXOO", "OOXXOOXO", "OOXXXOOO", "--XXXXOO", "--XXXX--"});
    EXPECT_EQ(AnswerCommand("perft 18 " + late), "19287");
    EXPECT_EQ(AnswerCommand("perft 60 " + late), "19287");

    // Black cannot move; white's one move ends the game with no black stone.
    const std::string pass = Rows({"OX------", "--------", "--------", "--------", "--------", "--------", "--------", "--------"});
    EXPECT_EQ(AnswerCommand("perft 1 " + pass), "1");
    EXPECT_EQ(AnswerCommand("perft 5 " + pass), "1");
    const std::string over = Rows({"XXXXXXXX", "--------", "--------", "--------", "--------", "--------", "--------", "--------"});
    EXPECT_EQ(AnswerCommand("perft 10 " + over), "1");
}

TEST(EngineProtocol, SeedAndMineLayingRepeat)
{
    const std::string first = AnswerCommand("laymines 123 30");
    EXPECT_EQ(AnswerCommand("laymines 123 30"), first);
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(std::count(first.begin(), first.end(), 'M'), 30);
    EXPECT_EQ(first.substr(27, 2), "OX");
    EXPECT_EQ(first.substr(35, 2), "XO");
    EXPECT_NE(AnswerCommand("laymines 124 30"), first);
    EXPECT_EQ(AnswerCommand("laymines 5 0"), START);
    // Any 32-bit count goes to the mine layer, which holds it within 0..60.
    EXPECT_EQ(AnswerCommand("laymines 123 61"), AnswerCommand("laymines 123 60"));
    EXPECT_EQ(AnswerCommand("laymines 123 2147483647"), AnswerCommand("laymines 123 60"));
    EXPECT_EQ(AnswerCommand("laymines 123 -1"), START);
    EXPECT_EQ(AnswerCommand("laymines 123 -2147483648"), START);

    // The random mover draws from the seeded generator.
    ASSERT_EQ(AnswerCommand("seed 77"), "ok");
    const std::string move = AnswerCommand("choose 0 1 " + START);
    EXPECT_NE(move.find(" random"), std::string::npos) << move;
    AnswerCommand("seed 77");
    EXPECT_EQ(AnswerCommand("choose 0 1 " + START), move);
}

TEST(EngineProtocol, ChooseAndSearchAnswerALegalSquare)
{
    const std::string legal[] = {"31", "39", "51", "59"};
    for (const std::string& line : {"choose 4 3 " + START, "choose 1 11 " + START, "search 3 " + START}) {
        const std::string answer = AnswerCommand(line);
        const std::string square = answer.substr(0, answer.find(' '));
        EXPECT_NE(std::find(std::begin(legal), std::end(legal), square), std::end(legal)) << line << " -> " << answer;
        EXPECT_EQ(answer.find("random"), std::string::npos) << answer;
    }
}

TEST(EngineProtocol, ExactAndWinLossDrawAgree)
{
    // Positions of 11 empty squares from games, black to move.
    const std::string endgames[] = {
        Rows({"X-XOOO--", "-XXXXXOX", "X-XXOOOO", "OXXOXXOO", "OOXXOOXO", "OOXXXOOO", "--XXXXOO", "--XXXX--"}),
        Rows({"O---XX--", "O-XXXXXO", "OXXXOXXO", "OOXOXXXO", "OOXXXXXO", "XXOXXXXO", "--XOXO-O", "OOOOOO--"}),
        Rows({"-XXXXXX-", "O-XOOOO-", "OOOXXO--", "OOOXOOOO", "OOOOOX-O", "OOOXXXXO", "OOXXXX-O", "-XXXXX--"}),
    };
    for (const std::string& board : endgames) {
        const std::string exact = AnswerCommand("solve " + board);
        const std::string wld = AnswerCommand("wld " + board);
        ASSERT_NE(exact.rfind("error", 0), 0u) << exact;
        ASSERT_NE(wld.rfind("error", 0), 0u) << wld;
        const int margin = std::stoi(exact.substr(exact.find(' ') + 1));
        const int outcome = std::stoi(wld.substr(wld.find(' ') + 1));
        EXPECT_GE(margin, -64);
        EXPECT_LE(margin, 64);
        EXPECT_EQ(outcome, (margin > 0) - (margin < 0)) << board;
    }
}

// The line's answer is a move and a score with the whole budget; with a
// hundred positions it is a move and "budget" in the score's place, so that
// no driver can take the bound the search started from for a score.
void ExpectStopsAtASmallBudget(const std::string& line)
{
    BudgetGuard guard;
    SearchBudget = SEARCH_BUDGET;
    const std::string full = AnswerCommand(line);
    ASSERT_EQ(std::count(full.begin(), full.end(), ' '), 1) << line << " -> " << full;
    const std::string score = full.substr(full.find(' ') + 1);
    EXPECT_EQ(score.find_first_not_of("-0123456789"), std::string::npos) << line << " -> " << full;
    SearchBudget = 100;
    const std::string cut = AnswerCommand(line);
    const std::string square = cut.substr(0, cut.find(' '));
    EXPECT_EQ(cut, square + " budget") << line;
    EXPECT_FALSE(square.empty());
    EXPECT_EQ(square.find_first_not_of("0123456789"), std::string::npos) << line << " -> " << cut;
}

// A position of 11 empty squares, where no search finishes within a hundred
// positions.
TEST(EngineProtocol, SearchesReportARunOutBudget)
{
    const std::string board =
        Rows({"X-XOOO--", "-XXXXXOX", "X-XXOOOO", "OXXOXXOO", "OOXXOOXO", "OOXXXOOO", "--XXXXOO", "--XXXX--"});
    const std::string lines[] = {"solve " + board, "wld " + board, "search 8 " + board, "choose 4 20 " + board,
                                 "choose 4 40 " + board};
    for (const std::string& line : lines) ExpectStopsAtASmallBudget(line);
}

// Shallow midgame searches expand a handful of nodes but evaluate hundreds of
// positions; each evaluation counts, so a small budget stops them too.
TEST(EngineProtocol, MidgameSearchesSpendTheBudgetOnEveryEvaluation)
{
    const std::string board =
        Rows({"--------", "--------", "X-XOO---", "XXXOOOX-", "XOOXOO--", "OOOOXOO-", "-OOXXX--", "-OXXX---"});
    // choose 1 searches two plies deep, choose 2 four.
    for (const std::string& line : {"search 1 " + board, "search 2 " + board, "choose 1 20 " + board, "choose 2 20 " + board})
        ExpectStopsAtASmallBudget(line);
}

// Perft spends the same budget: a line that finishes within it is answered
// as ever, one that would outrun it is refused, and the next line is
// answered as usual.
TEST(EngineProtocol, PerftStopsAtTheSearchBudget)
{
    BudgetGuard guard;
    SearchBudget = 1000;
    EXPECT_EQ(AnswerCommand("perft 2 " + START), "12");
    EXPECT_EQ(AnswerCommand("perft 6 " + START), "error perft stopped after 1000 positions");
    EXPECT_EQ(AnswerCommand("perft 2 " + START), "12");
    SearchBudget = SEARCH_BUDGET;
    EXPECT_EQ(AnswerCommand("perft 6 " + START), "8200");
}

// The searches never look at the centre squares, which a game never
// empties: a board with one empty is refused, not answered with a pass.
TEST(EngineProtocol, SearchesRefuseAnEmptyCentreSquare)
{
    // Black's only move is the centre square 40.
    const std::string onlyCentre = Rows({"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXX-OXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"});
    std::string emptyCentre = START;
    emptyCentre[36] = '-'; // square 50; black still has moves elsewhere
    for (const std::string& board : {onlyCentre, emptyCentre}) {
        for (const char* command : {"search 4 ", "choose 4 20 ", "choose 0 20 ", "solve ", "wld "}) {
            const std::string answer = AnswerCommand(command + board);
            EXPECT_EQ(answer, "error the four centre squares must hold stones") << command << board;
        }
    }
}

TEST(EngineProtocol, DeducesFromTheNumbers)
{
    // The corner stone sees three mines among its three neighbours; the
    // centre stones see none, and the centre block is known safe anyway.
    const std::string board = Rows({"XM-----M", "MM------", "--------", "---OX---", "---XO---", "--------", "--------", "--------"});
    EXPECT_EQ(AnswerCommand("deduce " + board),
              Rows({"X*------", "**------", "--++++--", "--+OX+--", "--+XO+--", "--++++--", "--------", "--------"}));
    // Without mines, the count left (0) settles every square.
    EXPECT_EQ(AnswerCommand("deduce " + START),
              Rows({"++++++++", "++++++++", "++++++++", "+++OX+++", "+++XO+++", "++++++++", "++++++++", "++++++++"}));
}

TEST(EngineProtocol, WholeGamesRepeatAndHoldTheMineCount)
{
    const std::string game = AnswerCommand("game 7 2 2 30");
    EXPECT_EQ(AnswerCommand("game 7 2 2 30"), game);
    EXPECT_NE(game.find(" = "), std::string::npos) << game;
    EXPECT_EQ(AnswerCommand("game 7 1 1 100"), AnswerCommand("game 7 1 1 60"));
    EXPECT_EQ(AnswerCommand("game 7 1 1 -5"), AnswerCommand("game 7 1 1 0"));
    const std::string mineless = AnswerCommand("game 3 1 3 0");
    EXPECT_EQ(mineless.find('x'), std::string::npos) << mineless;
    EXPECT_EQ(mineless.substr(mineless.size() - 8), " mines 0") << mineless;
}

TEST(EngineProtocol, MalformedLinesAreErrorsAndTheToolGoesOn)
{
    const std::string noBlackMove =
        Rows({"OX------", "--------", "--------", "--------", "--------", "--------", "--------", "--------"});
    std::string withNul = START;
    withNul[10] = '\0';
    const std::string lines[] = {
        "",
        "   ",
        "fly",
        "eval",
        "eval " + START + " extra",
        "eval " + START.substr(1),
        "eval " + START + "-",
        "eval " + std::string(100000, 'X'),
        "eval " + withNul,
        "eval " + std::string(64, 'Z'),
        "eval " + std::string(64, 'M'),
        "deduce " + std::string(64, '*'),
        "seed",
        "seed x",
        "seed 4294967296",
        "seed -1",
        "seed 1 2",
        "perft -1 " + START,
        "perft 61 " + START,
        "perft 99999999999999999999999999 " + START,
        "perft 3",
        "search 0 " + START,
        "search 11 " + START,
        "search 2 " + noBlackMove,
        "solve " + START,
        "wld " + START,
        "choose 5 1 " + START,
        "choose -1 1 " + START,
        "choose 2 1 " + noBlackMove,
        "choose 2 1000 " + START,
        "laymines 1 2147483648",
        "laymines 1 -2147483649",
        "laymines 1",
        "game 1 2 3",
        "game -1 0 0 0",
        "game 4294967296 0 0 0",
        "game 1 0 9 0",
        "game 1 0 0 0 0",
        "game 1 a 0 0",
    };
    for (const std::string& line : lines) {
        const std::string answer = AnswerCommand(line);
        EXPECT_EQ(answer.rfind("error ", 0), 0u) << line.substr(0, 80) << " -> " << answer;
        EXPECT_EQ(answer.find('\n'), std::string::npos);
        ASSERT_EQ(AnswerCommand("eval " + START), "0 0") << "after " << line.substr(0, 80);
    }
}

} // namespace
