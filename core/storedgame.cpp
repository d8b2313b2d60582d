// The stored game: one line per field in a fixed order, the five boards as 64
// digits each (rows top to bottom), and last a check of all the lines before
// it. A store can lose the end of a text or change a byte of it; the check
// tells either, and every value is held to its range as well, so that only a
// game this program could have reached is ever taken back.
#include "core/storedgame.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/board.h"
#include "core/mines.h"
#include "core/random.h"

namespace {

constexpr const char* STORED_GAME_HEADER = "KOLVANE GAME 1";
constexpr const char* CHECK_KEY = "CHECK=";
constexpr int CHECK_DIGITS = 8;
// A move number is at most one more than the squares a game can fill.
constexpr int HIGHEST_MOVE_NUMBER = 61;
constexpr int RANDOM_WORD_LIMIT = 32767;

// The boards in the order of their lines, with the highest value each holds.
struct StoredBoard {
    const char* key;
    std::int8_t* cells;
    int highest;
};
const StoredBoard StoredBoards[] = {
    {"BOARD", Board, SQ_WHITE},          {"MINES", MineLayout, 1},
    {"KNOWN", CpuMineKnowledge, 2},      {"MARKS", PlayerMarks, 2},
    {"COUNTS", NeighbourMineCounts, 8},
};
constexpr int STORED_BOARD_COUNT = 5;

// FNV-1a: small, and any changed or missing byte changes it.
std::uint32_t CheckOf(const char* text, std::size_t length)
{
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < length; ++i) {
        h ^= static_cast<unsigned char>(text[i]);
        h *= 16777619u;
    }
    return h;
}

void AppendLine(std::string& out, const char* key, const char* value)
{
    out += key;
    out += '=';
    out += value;
    out += '\n';
}

void AppendNumber(std::string& out, const char* key, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    AppendLine(out, key, text);
}

// Reads the lines one by one, each of them only once.
struct LineReader {
    const std::string& text;
    std::size_t at;
    std::size_t end;

    // The value of the next line when it is "key=value".
    bool Next(const char* key, std::string* value)
    {
        if (at >= end) return false;
        std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos || lineEnd > end) return false;
        const std::size_t keyLength = std::strlen(key);
        if (lineEnd - at <= keyLength || text.compare(at, keyLength, key) != 0 ||
            text[at + keyLength] != '=')
            return false;
        *value = text.substr(at + keyLength + 1, lineEnd - at - keyLength - 1);
        at = lineEnd + 1;
        return true;
    }
};

// A plain decimal, an optional minus and at most six digits, within lo..hi.
bool ParseNumber(const std::string& text, std::size_t& at, int lo, int hi, int* out)
{
    bool negative = at < text.size() && text[at] == '-';
    std::size_t i = negative ? at + 1 : at;
    const std::size_t first = i;
    long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - first < 6)
        value = value * 10 + (text[i++] - '0');
    if (i == first) return false;
    if (negative) value = -value;
    if (value < lo || value > hi) return false;
    *out = static_cast<int>(value);
    at = i;
    return true;
}

bool ReadNumber(LineReader& lines, const char* key, int lo, int hi, int* out)
{
    std::string value;
    std::size_t at = 0;
    return lines.Next(key, &value) && ParseNumber(value, at, lo, hi, out) && at == value.size();
}

// Numbers separated by commas, as many as asked for, each within lo..hi.
bool ReadNumbers(LineReader& lines, const char* key, int lo, int hi, int* out, int count)
{
    std::string value;
    if (!lines.Next(key, &value)) return false;
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (at >= value.size() || value[at++] != ',')) return false;
        if (!ParseNumber(value, at, lo, hi, &out[i])) return false;
    }
    return at == value.size();
}

bool ReadBoard(LineReader& lines, const char* key, int highest, std::int8_t* cells)
{
    std::string value;
    if (!lines.Next(key, &value) || value.size() != 64) return false;
    for (int i = 0; i < 64; ++i) {
        const int digit = value[i] - '0';
        if (digit < 0 || digit > highest) return false;
        cells[i] = static_cast<std::int8_t>(digit);
    }
    return true;
}

} // namespace

std::string FormatStoredGame(int boxOpen)
{
    std::string out = STORED_GAME_HEADER;
    out += '\n';
    AppendNumber(out, "SIDE", SideToMove);
    AppendNumber(out, "MOVE", MoveNumber);
    AppendNumber(out, "BLACK", BlackPlayer);
    AppendNumber(out, "WHITE", WhitePlayer);
    AppendNumber(out, "LEVEL", CpuLevel);
    char text[RANDOM_TABLE_SIZE * 7 + 8];
    std::snprintf(text, sizeof text, "%d,%d", CursorSquare.column, CursorSquare.row);
    AppendLine(out, "CURSOR", text);
    AppendNumber(out, "BOX", boxOpen != 0 ? 1 : 0);
    for (const StoredBoard& board : StoredBoards) {
        char digits[65];
        int i = 0;
        for (int row = 1; row <= 8; ++row)
            for (int column = 1; column <= 8; ++column)
                digits[i++] = static_cast<char>('0' + board.cells[SquareIndex(column, row)]);
        digits[64] = 0;
        AppendLine(out, board.key, digits);
    }
    int n = std::snprintf(text, sizeof text, "%d", RandomIndex);
    for (int i = 0; i < RANDOM_TABLE_SIZE; ++i)
        n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ",%d",
                           RandomTable[i]);
    AppendLine(out, "RANDOM", text);
    std::snprintf(text, sizeof text, "%08x", CheckOf(out.data(), out.size()));
    out += CHECK_KEY;
    out += text;
    out += '\n';
    return out;
}

int LoadStoredGame(const std::string& text, int* boxOpen)
{
    // The check line ends the text; everything before it is what it checks.
    const std::size_t checkLength = std::strlen(CHECK_KEY) + CHECK_DIGITS + 1;
    if (text.size() < checkLength || text.back() != '\n') return 0;
    const std::size_t body = text.size() - checkLength;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%s%08x\n", CHECK_KEY, CheckOf(text.data(), body));
    if (text.compare(body, checkLength, expected) != 0) return 0;

    const std::size_t headerLength = std::strlen(STORED_GAME_HEADER);
    if (text.compare(0, headerLength, STORED_GAME_HEADER) != 0 || text[headerLength] != '\n')
        return 0;
    LineReader lines{text, headerLength + 1, body};

    int side = 0, move = 0, black = 0, white = 0, level = 0, box = 0;
    int cursor[2] = {0, 0};
    if (!ReadNumber(lines, "SIDE", SQ_BLACK, SQ_WHITE, &side) ||
        !ReadNumber(lines, "MOVE", -1, HIGHEST_MOVE_NUMBER, &move) ||
        !ReadNumber(lines, "BLACK", PLAYER_CPU, PLAYER_HUMAN, &black) ||
        !ReadNumber(lines, "WHITE", PLAYER_CPU, PLAYER_HUMAN, &white) ||
        !ReadNumber(lines, "LEVEL", 0, 4, &level) ||
        !ReadNumbers(lines, "CURSOR", 0, 8, cursor, 2) || !ReadNumber(lines, "BOX", 0, 1, &box))
        return 0;
    // No game is stored, and a finished one only with its result still shown.
    if (move == 0 || (move == -1 && box == 0)) return 0;
    if ((cursor[0] == 0) != (cursor[1] == 0)) return 0;

    std::int8_t cells[STORED_BOARD_COUNT][64];
    for (int b = 0; b < STORED_BOARD_COUNT; ++b)
        if (!ReadBoard(lines, StoredBoards[b].key, StoredBoards[b].highest, cells[b])) return 0;
    // A mine lies only under an empty square: a stone placed on one set it off.
    for (int i = 0; i < 64; ++i)
        if (cells[1][i] != 0 && cells[0][i] != SQ_EMPTY) return 0;
    int random[RANDOM_TABLE_SIZE + 1];
    if (!ReadNumbers(lines, "RANDOM", 0, RANDOM_WORD_LIMIT, random, RANDOM_TABLE_SIZE + 1) ||
        random[0] >= RANDOM_TABLE_SIZE || lines.at != body)
        return 0;

    // Everything read: only now does the game change.
    ResetBoard();
    for (int b = 0; b < STORED_BOARD_COUNT; ++b) {
        std::int8_t* target = StoredBoards[b].cells;
        // The board keeps the walls that ResetBoard wrote.
        if (target != Board) std::memset(target, 0, BOARD_CELLS);
        int i = 0;
        for (int row = 1; row <= 8; ++row)
            for (int column = 1; column <= 8; ++column) target[SquareIndex(column, row)] = cells[b][i++];
    }
    SideToMove = side;
    MoveNumber = move;
    BlackPlayer = black;
    WhitePlayer = white;
    CpuLevel = level;
    CursorSquare = {cursor[0], cursor[1]};
    RandomIndex = random[0];
    for (int i = 0; i < RANDOM_TABLE_SIZE; ++i)
        RandomTable[i] = static_cast<std::uint16_t>(random[i + 1]);
    *boxOpen = box;
    return 1;
}
