// The rules every spot transport shares: lines out of received text, the spot line's columns, the
// repeat filter, the terminal's limit; the packet engine's frames; PackSpot.txt.
#include "spotting/PacketFrame.h"
#include "spotting/SpotFraming.h"
#include "spotting/SpotSettings.h"
#include "platform/TextFile.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tylog;

namespace {

// Every line the framer gives for the pieces, each piece all that came until the next one.
QStringList Lines(LineFramer& framer, const QStringList& pieces) {
    // Each piece is appended and every complete line is taken from it before the next piece
    // arrives.
    QStringList lines;
    for (const QString& piece : pieces) {
        framer.Append(piece);
        while (const std::optional<QString> line = framer.Take()) lines << *line;
        // Compact and Waiting run once after each piece. Cases where a partial line waits across
        // pieces depend on that sequence.
        framer.Compact();
        framer.Waiting();
    }
    return lines;
}

TEST(SpotFraming, LinesEndAtTheirLineEndWhereverThePiecesSplitThem) {
    struct Case {
        QStringList pieces;
        QStringList lines;
        const char* left;
    };
    // Splitting the spot at character 20 checks that a line is joined across pieces.
    const QString spot = "DX de K1ABC:      7002.1  JA1XYZ\r\n";
    const Case cases[] = {
        // The first text after a fresh start is a line of its own; a CR stays in its line.
        {{"login: Q7BZW\r\nDX de K1ABC:"}, {"login: Q7BZW\r\n"}, "\nDX de K1ABC:"},
        {{"no line end yet"}, {}, "\nno line end yet"},
        {{"one\r\ntwo\r\nthree"}, {"one\r\n", "two\r\n"}, "\nthree"},
        {{"\r\n\n"}, {"\r\n", "\n"}, "\n"},
        {{spot.left(20), spot.mid(20)}, {spot}, "\n"},
        // A CR alone ends a line as CR LF would, also at the end of a piece: an LF opening the next
        // piece is that line's.
        {{"cr only\rnext line\r", "\n" + spot}, {"cr only\r\n", "next line\r\n", spot}, "\n"},
        {{"a\r\rb\n"}, {"a\r\n", "\r\n", "b\n"}, "\n"},
        {{"a\r", "\r\n"}, {"a\r\n", "\r\n"}, "\n"},
        // A prompt that waited for the next piece ends where that piece begins a spot line.
        {{"N0CALL de W3LPL-2 14-Mar-2026 1200Z dxspider >", spot + spot},
         {"N0CALL de W3LPL-2 14-Mar-2026 1200Z dxspider >", spot, spot}, "\n"},
        {{"login: ", "d", "x" + spot.mid(2)}, {"login: ", "dx" + spot.mid(2)}, "\n"},
        // Not when the next piece goes on with the prompt's line or ends it, nor within one piece, nor
        // when what waited may itself begin a spot line.
        {{"login: ", "Q7BZW\r\n"}, {"login: Q7BZW\r\n"}, "\n"},
        {{"Your call:", "\r\n" + spot}, {"Your call:\r\n", spot}, "\n"},
        {{"login: " + spot}, {"login: " + spot}, "\n"},
        {{"DX de W3LPL: ", spot}, {"DX de W3LPL: " + spot}, "\n"},
        {{"D", spot}, {"D" + spot}, "\n"},
    };
    // A fresh framer per case means no case inherits the buffer left by another.
    for (const Case& c : cases) {
        LineFramer framer;
        EXPECT_EQ(Lines(framer, c.pieces), c.lines) << c.pieces.join('|').toStdString();
        // The buffer keeps a leading "\n" from the last line end. A fresh framer's buffer is
        // FreshReceiveBuffer, and with nothing pending "\n" is left.
        EXPECT_EQ(framer.Buffer(), c.left) << c.pieces.join('|').toStdString();
    }
}

TEST(SpotFraming, TextWithoutALineEndIsCutAtTheLimit) {
    LineFramer framer;
    // One character short of the limit, with no line end, no line is given yet.
    EXPECT_EQ(Lines(framer, {QString(MaxLineLength - 1, 'A')}), QStringList());
    framer.Append("BC\n");
    // The first take cuts at exactly MaxLineLength characters: all the A's plus B. LastCut marks
    // that cut, and the rest, "C\n", follows as its own uncut line.
    EXPECT_EQ(framer.Take(), QString(MaxLineLength - 1, 'A') + 'B');
    EXPECT_TRUE(framer.LastCut());
    EXPECT_EQ(framer.Take(), "C\n");
    EXPECT_FALSE(framer.LastCut());
    // A line whose LF comes past the limit is cut too.
    EXPECT_EQ(Lines(framer, {QString(MaxLineLength + 10, 'x') + '\n'}).first().size(), MaxLineLength);
    // Clear drops everything pending and restores the fresh buffer.
    framer.Clear();
    EXPECT_EQ(framer.Buffer(), FreshReceiveBuffer);
}

TEST(SpotFraming, APromptIsALineButTheStartOfASpotWaits) {
    struct Case {
        const char* partial;
        bool prompt;
    };
    // Only a partial that cannot grow into a spot line is given as a prompt. "D", "dx" and "DX de
    // K1AB" wait in the buffer, and an empty partial gives nothing.
    const Case cases[] = {{"login: ", true}, {"Please enter your call: ", true}, {"D", false},
                          {"dx", false},     {"DX de K1AB", false},              {"", false}};
    for (const Case& c : cases) {
        LineFramer framer;
        Lines(framer, {c.partial});
        const std::optional<QString> prompt = framer.TakePrompt();
        EXPECT_EQ(prompt.has_value(), c.prompt) << c.partial;
        EXPECT_EQ(framer.Buffer(), c.prompt ? FreshReceiveBuffer : FreshReceiveBuffer + c.partial) << c.partial;
    }
    LineFramer complete;
    complete.Append("whole line\n");
    // TakePrompt gives only an unended partial line. A complete line is left for Take.
    EXPECT_FALSE(complete.TakePrompt().has_value()); // lines are Take's
}

TEST(SpotFraming, ASpotLineGivesItsColumns) {
    struct Case {
        QString line;
        qsizetype dxAt;
        SpotFields fields;
    };
    const QString spot = "DX de W3LPL:     14025.0  DL1ABC       CW up 2                        1402Z FN20\r\n";
    const Case cases[] = {
        {spot, 0, {"14025.0", "DL1ABC", "de W3LPL:     14025.0  DL1ABC       CW up 2                        1402Z FN20\r\n"}},
        // "DX" at the second character: the columns count from it.
        {' ' + spot, 1, {"14025.0", "DL1ABC", "de W3LPL:     14025.0  DL1ABC       CW up 2                        1402Z FN20\r\n"}},
        {"dx de K1ABC:      7002.1  JA1XYZ\r\n", 0, {"7002.1", "JA1XYZ\r\n", "de K1ABC:      7002.1  JA1XYZ\r\n"}},
        {"DX", 0, {"", "", ""}},
        {"DX de X:  ", 0, {"", "", "de X:"}},
    };
    for (const Case& c : cases) {
        // Columns are counted from dxAt. The record starts at "de", so "DX " is never part of it.
        const SpotFields f = SpotLineFields(c.line, c.dxAt);
        EXPECT_EQ(f.frequency, c.fields.frequency) << c.line.toStdString();
        EXPECT_EQ(f.call, c.fields.call) << c.line.toStdString();
        EXPECT_EQ(f.record, c.fields.record) << c.line.toStdString();
    }
    // "DX" matches in any case but only at the first character.
    EXPECT_TRUE(BeginsWithDX("dX de"));
    EXPECT_FALSE(BeginsWithDX(" DX de"));
}

TEST(SpotFraming, ALineRepeatsWhenTheLast800CharactersHoldIt) {
    const QString line = "DX de K1ABC:     14025.0  DL1ABC\r\n";
    QString terminal = "** Attempting to Open Port **\r\n\r\n" + line;
    // A lower-cased copy still matches, so the search ignores case.
    EXPECT_TRUE(RepeatsRecentText(terminal, line.toLower()));
    // Padding to 800 characters puts the line's first character 800th from the end. One more
    // character pushes it out of the window.
    terminal += QString(800 - line.size(), '-');
    EXPECT_TRUE(RepeatsRecentText(terminal, line)); // its first character is the 800th from the end
    terminal += '-';
    EXPECT_FALSE(RepeatsRecentText(terminal, line));
}

TEST(SpotFraming, TheTerminalKeepsItsLast9000CharactersPast10000) {
    // At exactly 10000 characters nothing is trimmed. One more trims to the last 9000, keeping the
    // newest text.
    QString t(10000, 'a');
    TrimTerminal(t);
    EXPECT_EQ(t.size(), 10000);
    t += 'b';
    TrimTerminal(t);
    EXPECT_EQ(t.size(), 9000);
    EXPECT_TRUE(t.endsWith("ab"));
}

TEST(SpotFraming, SocketErrorsAndHelpTexts) {
    // A known code maps to its message, two codes share one message, and an unknown code falls
    // back to "Error number" and the code.
    EXPECT_EQ(SocketErrorText(10061), "ERROR: Connection is forcefully rejected.");
    EXPECT_EQ(SocketErrorText(10060), SocketErrorText(10058));
    EXPECT_EQ(SocketErrorText(10039), "Error number 10039");

    const QString credit = "This code was developed";
    const QString telnet = "If you have an Internet connection";
    const QString general = "Use this form to configure";
    const QString tnc = "To use a Packet TNC";
    const QString engine = "This program will also interface";
    // Both "none" and "None" give the general text. "None" also holds the Telnet, TNC and engine
    // parts and the credit, while Telnet's text omits the credit and Radio has no help.
    EXPECT_TRUE(SpotHelpText(SpotTransportOf("none")).startsWith(general));
    for (const QString& p : {telnet, tnc, engine, credit}) EXPECT_TRUE(SpotHelpText(SpotTransportOf("None")).contains(p));
    EXPECT_TRUE(SpotHelpText(SpotTransportOf("Telnet")).startsWith(telnet));
    EXPECT_FALSE(SpotHelpText(SpotTransportOf("Telnet")).contains(credit));
    EXPECT_TRUE(SpotHelpText(SpotTransportOf("TNC")).startsWith(tnc));
    EXPECT_TRUE(SpotHelpText(SpotTransportOf("AGW Packet Engine")).contains(":C Q7BZW     or to disconnect :D\r\n\r\n"));
    EXPECT_TRUE(SpotHelpText(SpotTransportOf("AGW Packet Engine")).endsWith("experiences with different hardware.\r\n\r\n"));
    EXPECT_EQ(SpotHelpText(SpotTransportOf("Radio")), "");
}

// ---- The packet engine's frames -----------------------------------------------------------------

TEST(PacketFrames, AFrameIsA36ByteHeaderAndItsData) {
    PacketFrame f;
    f.port = 1;
    f.kind = 'D';
    f.pid = 0xF0;
    f.callFrom = "Q7BZW";
    f.callTo = "W3LPL-1";
    f.data = "SH/DX\r";
    f.user = 0x01020304;
    const QByteArray bytes = EncodePacketFrame(f);
    // 42 bytes are a 36-byte header plus the 6 data bytes.
    ASSERT_EQ(bytes.size(), 42);
    // The port, kind and pid occupy bytes 0, 4 and 6. The calls sit at 8 and 18, each padded with
    // zeros to 10 bytes. At 28 come the data length, 6, and then the user value, both least
    // significant byte first.
    EXPECT_EQ(bytes.left(8), QByteArray("\x01\0\0\0D\0\xF0\0", 8));
    EXPECT_EQ(bytes.mid(8, 10), QByteArray("Q7BZW\0\0\0\0\0", 10));
    EXPECT_EQ(bytes.mid(18, 10), QByteArray("W3LPL-1\0\0\0", 10));
    EXPECT_EQ(bytes.mid(28, 8), QByteArray("\x06\0\0\0\x04\x03\x02\x01", 8));

    // The stream holds one whole frame and the first 20 bytes of another. The first take consumes
    // only the whole frame, and the second reports NeedMore and leaves the 20 bytes in place.
    QByteArray stream = bytes + bytes.left(20);
    PacketFrame back;
    ASSERT_EQ(TakePacketFrame(stream, &back), FrameTake::Frame);
    EXPECT_EQ(back.kind, 'D');
    EXPECT_EQ(back.callFrom, "Q7BZW");
    EXPECT_EQ(back.callTo, "W3LPL-1");
    EXPECT_EQ(back.data, "SH/DX\r");
    EXPECT_EQ(back.user, 0x01020304u);
    EXPECT_EQ(TakePacketFrame(stream, &back), FrameTake::NeedMore);
    EXPECT_EQ(stream.size(), 20);
}

TEST(PacketFrames, LengthsAndCallsFromTheEngineAreNotTrusted) {
    // The helper builds a bare 36-byte 'U' header, with the from call at byte 8 and `length`
    // written least significant byte first at byte 28.
    auto header = [](std::uint32_t length, const QByteArray& from) {
        QByteArray h(36, '\0');
        h[4] = 'U';
        h.replace(8, from.size(), from);
        for (int i = 0; i < 4; ++i) h[28 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        return h;
    };
    PacketFrame f;
    // Data past 4000 bytes is skipped with its frame; the next frame still reads.
    QByteArray stream = header(5000, "K1ABC") + QByteArray(5000, 'x') + header(2, "W1AW") + "ok";
    ASSERT_EQ(TakePacketFrame(stream, &f), FrameTake::Frame);
    EXPECT_EQ(f.data.size(), PacketDataLimit);
    ASSERT_EQ(TakePacketFrame(stream, &f), FrameTake::Frame);
    EXPECT_EQ(f.data, "ok");
    EXPECT_TRUE(stream.isEmpty());
    // A call field without a zero byte is its 10 bytes; with one, up to it.
    stream = header(0, "ABCDEFGHIJ") + header(0, QByteArray("AB\0CD", 5));
    TakePacketFrame(stream, &f);
    EXPECT_EQ(f.callFrom, "ABCDEFGHIJ");
    TakePacketFrame(stream, &f);
    EXPECT_EQ(f.callFrom, "AB");
    // A length no engine sends: out of step, the stream left for the caller to drop.
    for (std::uint32_t hostile : {PacketWireLimit + 1, 0x80000000u, 0xFFFFFFFFu}) {
        stream = header(hostile, "K1ABC") + "tail";
        EXPECT_EQ(TakePacketFrame(stream, &f), FrameTake::OutOfStep) << hostile;
        EXPECT_EQ(stream.size(), 40);
    }
    // One byte short of a header is not enough to read a length, so the result is NeedMore.
    stream = header(0, "K1ABC").left(35);
    EXPECT_EQ(TakePacketFrame(stream, &f), FrameTake::NeedMore);
}

TEST(PacketFrames, TheWindowSeesMonitoredSpotsWithoutTheirHeader) {
    struct Case {
        int kind;
        const char* data;
        bool connected;
        const char* shown;
        const char* monitorLine;
    };
    // Monitored 'U' frames lose the engine's header line up to its CR. Each CR becomes CR LF, and
    // trailing blanks are trimmed from what is shown. The monitor line keeps everything, prefixed
    // with the kind and the from call.
    const Case cases[] = {
        {'U', " 1:Fm W3LPL To DX <UI pid=F0 Len=40 >[14:02:11]\rDX de W3LPL:     14025.0  DL1ABC\r", false,
         "DX de W3LPL:     14025.0  DL1ABC\r\n",
         "UW3LPL  1:Fm W3LPL To DX <UI pid=F0 Len=40 >[14:02:11]\r\nDX de W3LPL:     14025.0  DL1ABC\r\n"},
        {'U', "no header line  ", false, "no header line", "UW3LPL no header line  "},
        {'D', "\r", true, "", "DW3LPL \r\n"},
        {'D', "text\r\r", true, "text\r\n", "DW3LPL text\r\n\r\n"},
        {'D', "two\r\n", true, "two\r\n", "DW3LPL two\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const PacketView v = ViewPacketFrame(c.kind, "W3LPL", c.data, c.connected);
        EXPECT_EQ(v.data, c.shown) << c.data;
        EXPECT_EQ(v.monitorLine, c.monitorLine) << c.data;
    }
    // A spot may start at position 0 or 1, in either case. Further in, the result is -1.
    EXPECT_EQ(PacketSpotStart("DX de"), 0);
    EXPECT_EQ(PacketSpotStart(" dx de"), 1);
    EXPECT_EQ(PacketSpotStart("  DX de"), -1);
}

// ---- PackSpot.txt -------------------------------------------------------------------------------

const QByteArray kStored = "\"19200\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n3\r\n\"R\"\r\n\"TNC\"\r\n0\r\n3\r\n1\r\n#TRUE#\r\n"
                           "\"03\"\r\n\"7300\"\r\n\"dxc.example.net\"\r\n";

TEST(SpotSettingsFile, ReadsAndWritesItsFourteenValuesByteForByte) {
    // Each case writes its file into a temporary directory, so nothing outside the test is read or
    // changed.
    QTemporaryDir dir;
    const QString path = dir.filePath("PackSpot.txt");
    WriteFileAtomic(path, kStored);
    const SpotSettingsFile file = ReadSpotSettings(path);
    ASSERT_TRUE(file.whole());
    const SpotSettings& s = file.settings;
    // The first four stored values are joined by commas into the TNC settings text.
    EXPECT_EQ(TncSettingsText(s), "19200,N,8,1");
    EXPECT_EQ(s.TncCommPort, 3);
    EXPECT_EQ(s.TncPowerLine, "R");
    EXPECT_EQ(s.Transport, "TNC");
    EXPECT_EQ(s.TncHandshake, 3);
    EXPECT_EQ(s.ListDXOnly, 1);
    EXPECT_TRUE(s.OptList);
    EXPECT_EQ(s.TelnetHost, "dxc.example.net");
    // Writing back what was read must give the same bytes, including quotes, CR LF line ends and
    // the #TRUE# form of the truth value.
    WriteSpotSettings(path, s);
    EXPECT_EQ(ReadAllBytes(path), kStored);

    // Windows-1252 text comes back as the same bytes.
    SpotSettings odd = s;
    // The text goes in through FromAnsi, so the round trip checks that the stored bytes are
    // written back unchanged.
    odd.TelnetHost = FromAnsi("h\xE9\x81st");
    WriteSpotSettings(path, odd);
    EXPECT_EQ(ReadSpotSettings(path).settings.TelnetHost, odd.TelnetHost);
    EXPECT_TRUE(ReadAllBytes(path).endsWith("\"h\xE9\x81st\"\r\n"));
    // A first run's file: empty texts, zeros.
    EXPECT_EQ(SpotSettingsBytes(SpotSettings{}),
              "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"\"\r\n0\r\n0\r\n0\r\n#FALSE#\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
}

TEST(SpotSettingsFile, ReadingStopsAtTheFirstValueThatDoesNotConvert) {
    QTemporaryDir dir;
    const QString path = dir.filePath("PackSpot.txt");
    struct Case {
        QByteArray bytes;
        int read;
    };
    const QList<QByteArray> lines = kStored.split('\n');
    // `with` replaces one stored line, counted from 1, keeping the CR that split('\n') left on it.
    auto with = [&](int line, const QByteArray& value) {
        QList<QByteArray> l = lines;
        l[line - 1] = value + "\r";
        return l.join('\n');
    };
    const Case cases[] = {
        {kStored.left(kStored.indexOf("\"TNC\"")), 6},
        {with(5, "x"), 4},
        {with(5, "300"), 4},       // not a byte
        {with(8, "3"), 7},         // a check box holds 0, 1 or 2
        {with(11, "#MAYBE#"), 10},
        {with(11, "-1"), 14},      // a number is a truth value too
        {"", 0},
    };
    for (const Case& c : cases) {
        WriteFileAtomic(path, c.bytes);
        const SpotSettingsFile file = ReadSpotSettings(path);
        EXPECT_TRUE(file.opened);
        EXPECT_EQ(file.read, c.read) << c.bytes.toStdString();
    }
    // A missing file reports not opened, while every written case, the empty one included, opens.
    EXPECT_FALSE(ReadSpotSettings(dir.filePath("none.txt")).opened);
}

} // namespace
