#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "io/file_util.h"
#include "io/mps_line.h"
#include "mps_support.h"

namespace {

/* All significant lines of a text, read through the plain-file path. */
std::vector<std::string> lines_of(const std::string &text) {
    const std::string path = mpst::write_file("lines.mps", text);
    FILE *f = std::fopen(path.c_str(), "r");
    mps_chunk c;
    mps_line l;
    mps_chunk_init(&c);
    std::vector<std::string> out;
    while (KXI_GetLine(f, &c, &l) == 0 && c.next != nullptr) out.push_back(l.text);
    mps_chunk_free(&c);
    std::fclose(f);
    return out;
}

mps_line make_line(const std::string &text) {
    mps_line l{};
    std::snprintf(l.text, sizeof(l.text), "%s", text.c_str());
    l.origin = l.text;
    l.length = static_cast<int64_t>(text.size());
    return l;
}

std::string field(const mps_line &l, int k) { return l.field[k - 1] ? l.field[k - 1] : "<none>"; }

TEST(MpsLine, LineEndsCommentsAndTheLastLine) {
    EXPECT_EQ(lines_of("NAME x\r\nROWS\r\n"), (std::vector<std::string>{"NAME x", "ROWS"}));
    EXPECT_EQ(lines_of("NAME x\n*comment\n\n   \t\n *data\nENDATA"),
              (std::vector<std::string>{"NAME x", " *data", "ENDATA"}));
}

TEST(MpsLine, FixedFormFields) {
    mps_line rows = make_line(" N  COST");
    KXI_GetFormattedFields(&rows);
    EXPECT_EQ(field(rows, 1), "N ");
    EXPECT_EQ(field(rows, 2), "COST"); /* the padding blanks are not part of a name */
    std::string text(61, ' ');
    text.replace(4, 2, "X1");
    text.replace(14, 4, "ROW1");
    text.replace(33, 3, "1.5");
    text.replace(39, 4, "ROW2");
    text.replace(59, 2, "-2");
    mps_line entry = make_line(text);
    KXI_GetFormattedFields(&entry);
    EXPECT_EQ(field(entry, 1), "<none>");
    EXPECT_EQ(field(entry, 2), "X1");
    EXPECT_EQ(field(entry, 3), "ROW1");
    EXPECT_EQ(field(entry, 4), "         1.5");
    EXPECT_EQ(field(entry, 5), "ROW2");
    EXPECT_EQ(field(entry, 6), "          -2");
    mps_line header = make_line("NAME          AFIRO   extra");
    KXI_GetFormattedFields(&header);
    EXPECT_EQ(field(header, 3), "AFIRO");
    EXPECT_EQ(header.nfields, 2);
}

TEST(MpsLine, FreeFormPlacement) {
    struct Case {
        int state;
        const char *text;
        int rc;
        const char *f[6];
    } cases[] = {
        {4, " X1 ROW1 1.5", 0, {nullptr, "X1", "ROW1", "1.5", nullptr, nullptr}},
        {4, " X1 ROW1 1.5 ROW2 2", 0, {nullptr, "X1", "ROW1", "1.5", "ROW2", "2"}},
        {4, " X1 ROW1 1.5 ROW2", KXERR_BAD_MODEL_FILE, {}},
        {4, " S1 SET 'MARKER' 'SOSORG'", 0, {"S1", "SET", "'MARKER'", nullptr, "'SOSORG'", nullptr}},
        {4, " M1 'MARKER' 'INTORG'", 0, {nullptr, "M1", "'MARKER'", nullptr, "'INTORG'", nullptr}},
        {5, " ROW1 4", 0, {nullptr, nullptr, "ROW1", "4", nullptr, nullptr}},
        {5, " RHS ROW1 4 $ comment", 0, {nullptr, "RHS", "ROW1", "4", nullptr, nullptr}},
        {7, " UP X1 4", 0, {"UP", nullptr, "X1", "4", nullptr, nullptr}},
        {7, " BV X1", 0, {"BV", nullptr, "X1", nullptr, nullptr, nullptr}},
        {7, " UP BND X1 4", 0, {"UP", "BND", "X1", "4", nullptr, nullptr}},
        {26, " IF R1 X1 1", 0, {nullptr, "R1", "X1", "1", nullptr, nullptr}},
        {26, " IF R1 X1", KXERR_BAD_MODEL_FILE, {}},
        {12, " X", KXERR_INTERNAL_ERROR, {}},
    };
    for (const auto &c : cases) {
        mps_line l = make_line(c.text);
        EXPECT_EQ(KXI_GetUnformattedTokens(&l, c.state), c.rc) << c.text;
        if (c.rc != 0) continue;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(field(l, k + 1), c.f[k] ? c.f[k] : "<none>") << c.text << " field " << k + 1;
    }
    mps_line name = make_line("NAME model");
    EXPECT_EQ(KXI_GetUnformattedTokens(&name, 0), 0);
    EXPECT_EQ(field(name, 3), "model");
}

TEST(MpsLine, TextHelpers) {
    EXPECT_EQ(KXI_IsNumber("1e5"), 0);
    EXPECT_EQ(KXI_IsNumber("-.5"), 0);
    EXPECT_EQ(KXI_IsNumber("1,5"), KXERR_BAD_MODEL_FILE);
    EXPECT_EQ(KXI_IsNumber("1 "), KXERR_BAD_MODEL_FILE);
    char text[] = "abc";
    EXPECT_EQ(KXI_strrep(text, "x", "yy"), text);
    char *r = KXI_strrep(text, "b", "XY");
    EXPECT_STREQ(r, "aXYc");
    std::free(r);
    char pad[] = "  a b \t";
    EXPECT_STREQ(KXI_strtrim(pad), "a b");
    EXPECT_EQ(KXstrcmp(nullptr, "a"), -1);
    EXPECT_EQ(KXstrncmp("abc", "abd", 2), 0);
}

} // namespace
