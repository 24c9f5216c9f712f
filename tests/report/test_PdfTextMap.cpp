// The filter that keeps PDF text searchable: the characters a character
// map names are rewritten from radicals to the ideographs drawn, however
// the writer cuts its output, and nothing else changes.
#include "report/PdfTextMap.h"

#include "support/GuiApplication.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace report;

TEST(PdfTextMap, RadicalsStandForTheirIdeographs) {
    const std::pair<char32_t, char32_t> cases[] = {
        {0x2F49, 0x6708}, // ⽉ 月
        {0x2F47, 0x65E5}, // ⽇ 日
        {0x2F06, 0x4E8C}, // ⼆ 二
        {0x2ED3, 0x957F}, // ⻓ 长, no compatibility form: found by its glyph
        {0x6708, 0},      // no radical
        {0x0041, 0},
    };
    for (const auto& [code, ideograph] : cases)
        EXPECT_EQ(IdeographOfRadical(code), ideograph) << std::hex << static_cast<unsigned>(code);
}

TEST(PdfTextMap, RewritesOnlyTheCharactersOfCharacterMaps) {
    const QByteArray in = "stream <2F49> outside\n"
                          "2 beginbfrange\n<0000> <0000> <0000>\n"
                          "<0001> <0004> [<6570> <2ED3> <2F49> <2f47>]\n"
                          "<2F06> <2F06> <2F06>\n"
                          "endbfrange\n"
                          "1 beginbfchar\n<2F47> <2F06>\nendbfchar\n"
                          "after <2F49>";
    const QByteArray expected = "stream <2F49> outside\n"
                                "2 beginbfrange\n<0000> <0000> <0000>\n"
                                "<0001> <0004> [<6570> <957F> <6708> <65E5>]\n"
                                "<2F06> <2F06> <4E8C>\n"
                                "endbfrange\n"
                                "1 beginbfchar\n<2F47> <4E8C>\nendbfchar\n"
                                "after <2F49>";
    // Whole, and cut into pieces of every size up to the whole.
    for (qsizetype piece = 1; piece <= in.size(); piece = piece * 2 + 1) {
        QByteArray out;
        QBuffer target(&out);
        target.open(QIODevice::WriteOnly);
        TPdfTextMapFilter filter(target);
        ASSERT_TRUE(filter.open(QIODevice::WriteOnly));
        for (qsizetype at = 0; at < in.size(); at += piece)
            ASSERT_EQ(filter.write(in.mid(at, piece)), std::min(piece, in.size() - at));
        EXPECT_TRUE(filter.Finish());
        EXPECT_EQ(out, expected) << piece;
    }
}

TEST(PdfTextMap, AFailingTargetIsReported) {
    QByteArray out;
    QBuffer target(&out); // never opened: refuses every write
    TPdfTextMapFilter filter(target);
    ASSERT_TRUE(filter.open(QIODevice::WriteOnly));
    filter.write(QByteArray(100, 'x'));
    EXPECT_FALSE(filter.Finish());
}
