/*
 * Checks that the string table holds what the game code will ask of it. Two fixed lists carry that
 * knowledge: the ids in use with the number of arguments passed to each, and the ids whose text
 * goes through the markup decoder. LintStrings walks both, hands what it finds to Report and goes
 * on with the next id. When the game code starts using another id or passes a different number of
 * arguments, the lists must change with it, or the check no longer matches the code.
 */
#include "app/sim/Linter.h"

#include <algorithm>
#include <string>

namespace com::ostrune::fennicrest::lint {

namespace {

// One text the code formats. With `args` arguments the valid placeholders are {0} to {args - 1};
// `use` only serves to tell the purpose of a missing text in the report.
struct RequiredString {
    int id;
    int args;  // format arguments the code passes, {0} first
    const char* use;
};

// Every string id the code asks for, with the number of arguments it formats it with.
constexpr RequiredString kRequiredStrings[] = {
    {2, 0, "offer title for marks"},
    {3, 0, "offer title for items"},
    {4, 0, "offer title for essences"},
    {5, 0, "empty offer of marks"},
    {6, 0, "empty offer of items"},
    {7, 0, "empty offer of essences"},
    {8, 2, "offer task line (spins left, goal)"},
    {9, 1, "turn counter (turn)"},
    {10, 1, "remove button (remove tokens)"},
    {11, 0, "use button"},
    {12, 1, "reroll button (reroll tokens)"},
    {13, 1, "level card height"},
    {14, 1, "level card weight"},
    {15, 3, "level card figures d1, d2, d3"},
    {16, 0, "menu start button"},
    {17, 0, "menu continue button"},
    {18, 0, "options confirm button while playing"},
    {19, 0, "options confirm button in the menu"},
    {20, 0, "options reset question"},
    {21, 0, "result title of a won level"},
    {22, 0, "result title of a failed goal"},
    {23, 1, "detail: none on the board (kind)"},
    {24, 1, "detail: no action (kind)"},
    {25, 0, "remove question"},
    {26, 0, "tip: no remove token"},
    {27, 0, "use question"},
    {28, 0, "task popup at level begin"},
    {29, 2, "task popup review (spins left, goal)"},
    {31, 1, "task popup goal paid (goal)"},
    {32, 2, "task progress (done, count)"},
    {35, 0, "task popup pay button"},
    {36, 0, "task popup ok button"},
    {37, 1, "token reward line (tokens)"},
    {38, 0, "task reward text"},
    {39, 0, "tip: symbol cannot be removed"},
    {40, 1, "inventory total (total)"},
    {41, 0, "verification passed"},
    {42, 0, "verification: under age"},
    {43, 0, "verification failed"},
    {50, 1, "account name line (nickname)"},
    {51, 0, "account type guest"},
    {52, 0, "account type Apple"},
    {53, 0, "account type TapTap"},
    {57, 0, "nickname when the sign-in gives none"},
    {58, 0, "sign-out question"},
    {59, 0, "guest sign-in button"},
    {100, 0, "tutorial welcome"},
    {101, 0, "tutorial welcome button"},
    {102, 0, "tutorial: press spin"},
    {103, 0, "tutorial: the offer"},
    {104, 0, "tutorial offer button"},
    {105, 0, "tutorial: pick the egg"},
    {106, 0, "tutorial: the fox eats the egg"},
    {107, 0, "tutorial fox button"},
    {108, 0, "tutorial question"},
    {109, 0, "tutorial question: go on"},
    {110, 0, "tutorial question: stop"},
    {111, 0, "tutorial: open a card"},
    {112, 0, "tutorial last page"},
    {113, 0, "tutorial last button"},
    {114, 1, "tutorial lesson: the goal (goal)"},
    {115, 0, "tutorial goal button"},
    {116, 0, "tutorial lesson: tokens"},
    {117, 0, "tutorial tokens button"},
    {118, 0, "tutorial lesson: items"},
    {119, 0, "tutorial items button"},
    {200, 0, "task reward text, remove tokens only"},
    {201, 0, "task reward text, reroll tokens only"},
    {202, 1, "detail: gone from the board (kind)"},
    {203, 1, "guest name (number)"},
    {204, 2, "book: collected (known, all)"},
    {205, 0, "spin button"},
};

// Texts that the task popup and the tutorial's pages run through the markup decoder.
constexpr int kDecodedStrings[] = {28,  29,  31,  38,  100, 102, 103, 105, 106,
                                   108, 111, 112, 114, 116, 118, 200, 201};

}  // namespace

// Highest "{n}" placeholder index of a text, -1 when it has none ("{{" is a literal brace).
int Linter::HighestPlaceholder(const std::string& text) {
    int highest = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        // Skips both braces, so the second is not taken for the start of a placeholder: "{{0}}"
        // gives -1, while "{{{0}" gives 0 from its third brace.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        // Needs at least one digit and a closing brace straight after. j - i is the digit count
        // plus one, so at most three digits pass and std::stoi can't overflow. In "{12}" i is 0
        // and j is 3, and the two characters from 1 on give 12. Anything else, such as "{name}",
        // counts as plain text.
        if (j > i + 1 && j < text.size() && text[j] == '}' && j - i <= 4) {
            highest = std::max(highest, std::stoi(text.substr(i + 1, j - i - 1)));
        }
    }
    return highest;
}

void Linter::LintStrings() {
    ReportRepeatedIds("local", _strings.Table);
    for (const auto& req : kRequiredStrings) {
        std::string w = Row("local", req.id);
        const auto* row = _strings.Find(req.id);
        if (!row) {
            Report(w, "cn", std::string("missing: ") + req.use);
            continue;
        }
        int highest = HighestPlaceholder(row->cn);
        // Indexes start at 0, so the highest must stay below the count: id 8 gets 2 arguments,
        // which allows {1} and makes {2} a finding. A text without placeholders gives -1 and
        // passes, and arguments a text leaves unused are not reported.
        if (highest >= req.args) {
            Report(w, "cn",
                   "placeholder {" + std::to_string(highest) +
                       "} has no argument; the code passes " + std::to_string(req.args));
        }
    }
    for (int id : kDecodedStrings) {
        // The decoded ids are all in kRequiredStrings too, so a missing row was already reported
        // above and is skipped here.
        if (const auto* row = _strings.Find(id)) CheckMarkup(Row("local", id), "cn", row->cn);
    }
}

}  // namespace com::ostrune::fennicrest::lint
