/*
 * Pins down the binary layout of exported protocol files and how reading them fails. A file is a
 * 21-byte header with its NUL, a 51-byte name at 21, a 241-byte information text at 72, a 51-byte
 * creator at 313, the mode letter at 364, and from 365 on 8 bytes per step. Most cases write a
 * content with WriteProtocolFile, change or cut the bytes, and pass them to ReadProtocolFile. The
 * last one covers the file name proposed for an export.
 */
#include <gtest/gtest.h>

#include "exercise/protocols/CustomProtocolFile.h"

using Steps = std::vector<CIxoCustomProtocol::Step>;

namespace {

CustomProtocolFileContent Example() {
    CustomProtocolFileContent content;
    content.name = "Endurance";
    content.creator = "Bob";
    content.mode = 0;
    content.steps = {{60, 100}, {120, 150}};
    return content;
}

// Taking unsigned char lets a list hold values above 0x7F, such as 0x96, which would be a
// narrowing error in a list of signed char.
std::string Bytes(std::initializer_list<unsigned char> values) {
    return std::string(values.begin(), values.end());
}

}  // namespace

TEST(CustomProtocolFile, TheExampleIsWrittenByteForByte) {
    const std::string file = WriteProtocolFile(Example());
    std::string expected = std::string("Tesval R30E Protocol") + '\0';
    expected += "Endurance" + std::string(42, '\0');
    expected += std::string(241, '\0');
    expected += "Bob" + std::string(48, '\0');
    // Duration and level are four bytes each, lowest byte first: 60 is 3C 00 00 00. The total is
    // 365 + 2 * 8 = 381 bytes.
    expected += Bytes({0x50, 0x3C, 0, 0, 0, 0x64, 0, 0, 0, 0x78, 0, 0, 0, 0x96, 0, 0, 0});
    ASSERT_EQ(file.size(), 381u);
    EXPECT_EQ(file, expected);
}

TEST(CustomProtocolFile, TextsModesAndStepsComeBackAsWritten) {
    const char* letters = "PFVW";
    for (int mode = 0; mode < 4; ++mode) {
        CustomProtocolFileContent written;
        written.name = "Übung €";
        written.additionalInfo = "first line\r\nsecond line";
        written.creator = "Dr. Müller";
        written.mode = mode;
        // The largest 32-bit value must not turn negative or be clipped, and the four different
        // bytes of 0x12345678 would show a swapped byte order.
        written.steps = {{1, 0}, {0xFFFFFFFFu, 0x12345678u}};
        const std::string file = WriteProtocolFile(written);
        EXPECT_EQ(file[364], letters[mode]);
        // The literal is split after \xDC because a hex escape takes in all hex digits that
        // follow, and the b of "bung" is one. The name takes 7 bytes here, one per character, and
        // the eighth is its NUL.
        EXPECT_EQ(file.substr(21, 8), std::string("\xDC"
                                                  "bung \x80") +
                                          '\0')
            << "Windows-1252 in the file";

        CustomProtocolFileContent read;
        ASSERT_EQ(ReadProtocolFile(file, read), ProtocolFileRead::Ok);
        EXPECT_EQ(read.name, written.name);
        EXPECT_EQ(read.additionalInfo, written.additionalInfo);
        EXPECT_EQ(read.creator, written.creator);
        EXPECT_EQ(read.mode, mode);
        EXPECT_EQ(read.steps, written.steps);
    }
}

TEST(CustomProtocolFile, TextsAreCutSoEveryFieldEndsWithNul) {
    CustomProtocolFileContent written = Example();
    // 50 characters just fit in the 51-byte field with their NUL. The creator is cut from 60 to 50
    // and the information from 300 to 240 for the same reason.
    written.name = std::string(50, 'n');
    written.creator = std::string(60, 'c');
    written.additionalInfo = std::string(300, 'i');
    const std::string file = WriteProtocolFile(written);
    ASSERT_EQ(file.size(), 381u);
    EXPECT_EQ(file.substr(21, 50), std::string(50, 'n'));
    EXPECT_EQ(file[71], '\0');
    EXPECT_EQ(file[72 + 240], '\0');
    EXPECT_EQ(file[313 + 50], '\0');

    CustomProtocolFileContent read;
    ASSERT_EQ(ReadProtocolFile(file, read), ProtocolFileRead::Ok);
    EXPECT_EQ(read.name, std::string(50, 'n'));
    EXPECT_EQ(read.creator, std::string(50, 'c'));
    EXPECT_EQ(read.additionalInfo, std::string(240, 'i'));
    EXPECT_EQ(WriteProtocolFile(written).substr(21, 50), std::string(50, 'n'));

    std::string unfinished = file;  // a field without NUL is read to its end, never beyond
    // Fills bytes 21 to 71, the whole name field, so its NUL is gone as well; the name then has 51
    // characters, one more than the writer would put there.
    std::fill(unfinished.begin() + 21, unfinished.begin() + 72, 'x');
    ASSERT_EQ(ReadProtocolFile(unfinished, read), ProtocolFileRead::Ok);
    EXPECT_EQ(read.name, std::string(51, 'x'));
}

TEST(CustomProtocolFile, MalformedFilesAreRefusedWithoutTouchingTheOutputs) {
    const std::string good = WriteProtocolFile(Example());
    std::string wrongHeader = good;
    // Byte 7 is the capital R of the header, so this also shows that the comparison minds upper
    // and lower case.
    wrongHeader[7] = 'r';
    std::string noNul = good;
    noNul[20] = ' ';
    std::string letterX = good;
    letterX[364] = 'X';
    struct Case {
        const char* what;
        std::string bytes;
        ProtocolFileRead result;
    };
    // The result depends on where the bytes go wrong. Fewer than 21 bytes cannot hold the header
    // and give BadHeader, as does an unknown mode letter; a correct header followed by a short
    // head, a broken step or too many steps gives Damaged. The cut at 364 leaves out just the mode
    // letter.
    const Case cases[] = {
        {"one wrong header byte", wrongHeader, ProtocolFileRead::BadHeader},
        {"header without NUL", noNul, ProtocolFileRead::BadHeader},
        {"20 bytes", good.substr(0, 20), ProtocolFileRead::BadHeader},
        {"empty", "", ProtocolFileRead::BadHeader},
        {"ends after the header", good.substr(0, 21), ProtocolFileRead::Damaged},
        {"ends inside the head", good.substr(0, 364), ProtocolFileRead::Damaged},
        {"mode letter X", letterX, ProtocolFileRead::BadHeader},
        {"a partial step", good + std::string(5, '\1'), ProtocolFileRead::Damaged},
        {"too many steps", good.substr(0, 365) + std::string(8 * (kProtocolFileMaxSteps + 1), '\0'),
         ProtocolFileRead::Damaged},
    };
    for (const Case& c : cases) {
        CustomProtocolFileContent read;
        // These values stand in the output beforehand, so a reader that stores fields before it
        // has checked the whole file would be noticed.
        read.name = "kept";
        read.mode = 3;
        read.steps = {{1, 2}};
        EXPECT_EQ(ReadProtocolFile(c.bytes, read), c.result) << c.what;
        EXPECT_EQ(read.name, "kept") << c.what;
        EXPECT_EQ(read.mode, 3) << c.what;
        EXPECT_EQ(read.steps, (Steps{{1, 2}})) << c.what;
    }
}

TEST(CustomProtocolFile, AFileEndingAfterTheLetterHasNoStepsAndStepsAreAppended) {
    const std::string good = WriteProtocolFile(Example());
    CustomProtocolFileContent read;
    ASSERT_EQ(ReadProtocolFile(good.substr(0, 365), read), ProtocolFileRead::Ok);
    EXPECT_EQ(read.name, "Endurance");
    EXPECT_TRUE(read.steps.empty());

    // Reading adds to the steps already there but replaces the name, so a caller that reuses the
    // object has to clear its steps first.
    read.steps = {{5, 5}};
    ASSERT_EQ(ReadProtocolFile(good, read), ProtocolFileRead::Ok);
    EXPECT_EQ(read.steps, (Steps{{5, 5}, {60, 100}, {120, 150}}));
}

// Every prefix and every one-byte change: answers without reading past the bytes (run under ASan).
TEST(CustomProtocolFile, EveryPrefixAndOneByteChangeReadsSafely) {
    const std::string good = WriteProtocolFile(Example());
    int accepted = 0;
    for (std::size_t size = 0; size <= good.size(); ++size) {
        const std::string prefix = good.substr(0, size);
        CustomProtocolFileContent read;
        if (ReadProtocolFile(prefix, read) == ProtocolFileRead::Ok) ++accepted;
    }
    // The head alone, then with one step and with two: 365 + 8 = 373 and 373 + 8 = 381. Any other
    // length ends in the head or inside a step.
    EXPECT_EQ(accepted, 3) << "365, 373 and 381 bytes";
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (unsigned char value : {0x00, 0x41, 0xFF}) {
            std::string changed = good;
            changed[at] = static_cast<char>(value);
            CustomProtocolFileContent read;
            const ProtocolFileRead result = ReadProtocolFile(changed, read);
            // Writing 0 over the header's own NUL at byte 20 changes nothing, so that file stays
            // valid and is left out of this check.
            if (at < 21 && changed != good) {
                EXPECT_EQ(result, ProtocolFileRead::BadHeader) << at;
            }
            if (result == ProtocolFileRead::Ok) {
                // One Windows-1252 byte becomes at most three bytes in UTF-8, as the euro sign
                // does, so a full field of 51 bytes can grow to 153.
                EXPECT_LE(read.name.size(), 3u * 51);
                EXPECT_EQ(read.steps.size(), 2u);
            }
        }
    }
}

TEST(CustomProtocolFile, ExportProposalsStopAtCharactersNoFileNameHolds) {
    // The name is cut at the first forbidden character, while a tab is dropped and the rest kept.
    // "." and ".." give no proposal, and that check follows the cut: "..:x" becomes ".." and then
    // empty.
    const std::pair<const char*, const char*> cases[] = {
        {"A/B", "A"}, {"Plain", "Plain"},       {"x\\y", "x"}, {"a<b", "a"}, {"q?", "q"},
        {"C:D", "C"}, {"tab\there", "tabhere"}, {"/lead", ""}, {".", ""},    {"..", ""},
        {"..:x", ""}, {"Übung", "Übung"}};
    for (const auto& [name, proposal] : cases) EXPECT_EQ(ExportFileProposal(name), proposal) << name;
}
