// Messages built, saved and loaded again through MailMessage: each body structure, edits and the
// dirty flag, bad input, and cross-checks with Python's email package where the tree has it.
#include "hostlib/mail/body_writer.h"
#include "hostlib/mail/mail_message.h"
#include "hostlib/mail/mail_platform.h"
#include "hostlib/mail/mime_parser.h"
#include "hostlib/mail/tests/mail_test_folder.h"
#include "hostlib/streams/file_platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lumox::mail {
namespace {

// The loop variable is unsigned because a plain char may be negative, and shifting it would then
// give a negative index. Byte 0xe9 gives 14 and 9, so "e9". Only the Python checks call this,
// hence maybe_unused.
[[maybe_unused]] std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// 37 is odd, so `i * 37 % 256` runs through all 256 byte values before it repeats; 700 bytes are
// two full rounds and 188 more. The data therefore holds zero bytes, bare CR and LF and values
// above 127, which an attachment must bring through unchanged.
std::string Binary() {
    std::string bytes;
    for (int i = 0; i < 700; ++i) bytes += char(i * 37 % 256);
    return bytes;
}

class MimeStructureTest : public MailTestFolder {
protected:
    // A null result is recorded as a failure but still returned, so the caller's first use of it
    // would crash.
    std::unique_ptr<MailMessage> fresh() {
        auto m = MailMessage::Create();
        EXPECT_TRUE(m);
        return m;
    }
    // A failed load is recorded and the message is returned all the same, so a test goes on to its
    // other checks.
    std::unique_ptr<MailMessage> loaded(const std::string& name) {
        auto m = fresh();
        EXPECT_TRUE(m->load(path(name))) << name;
        return m;
    }

#ifdef LUMOX_PYTHON3
    // Python's reading of a saved message: the lines of email_check.py's describe.
    std::vector<std::string> python(const std::string& command) {
        // The shell parses this line and nothing in it is quoted, so the paths must be free of
        // spaces and shell characters.
        const std::string line = std::string(LUMOX_PYTHON3) + " " + LUMOX_EMAIL_CHECK + " " + command;
        std::vector<std::string> lines;
        std::FILE* pipe = ::popen(line.c_str(), "r");
        // Gives no lines if the command cannot be started; callers check the number of lines
        // before they index them.
        if (pipe == nullptr) return lines;
        std::string out;
        char buffer[4096];
        // Reads until the pipe ends before closing it, so a script with much output is not cut
        // off. The loop stops when fread gives 0.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        // pclose waits for the script and returns its exit status, so an error in Python fails the
        // test here.
        EXPECT_EQ(::pclose(pipe), 0) << line;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
#endif
};

// Compares the whole file, so it pins the header order and the defaults too: Subject is written
// although it was never set. 0xe9 becomes "=E9" and the bare "\n" becomes CR LF. The text has no
// line end after "line two", so the writer closes with the soft break "=\r\n", which decodes to
// nothing and keeps the text as it was set.
TEST_F(MimeStructureTest, ANewMessageWithFromToAndTextIsOneQuotedPrintablePart) {
    auto m = fresh();
    m->setField(MailMessage::Field::From, "me@example.com");
    m->setField(MailMessage::Field::To, "you@example.com");
    ASSERT_TRUE(m->setText("caf\xe9\nline two"));
    ASSERT_TRUE(m->save(path("new.eml")));
    EXPECT_EQ(read("new.eml"),
              "From: me@example.com\r\n"
              "To: you@example.com\r\n"
              "Subject: \r\n"
              "MIME-Version: 1.0\r\n"
              "X-Mailer: Kavrel.Lumox\r\n"
              "X-Priority: 3\r\n"
              "Content-Type: text/plain; charset=\"iso-8859-1\"\r\n"
              "Content-Transfer-Encoding: quoted-printable\r\n"
              "\r\n"
              "caf=E9\r\nline two=\r\n");
    EXPECT_FALSE(m->dirty());
}

// The four structures, each saved, loaded back, and (natively) read by Python.
struct Structure {
    const char* name;
    bool html;
    int attachments;
    int items;
    std::vector<std::string> pythonTree;  // content types of Python's walk, depth by spaces
};

TEST_F(MimeStructureTest, EachStructureSavesAndLoadsItsParts) {
    // The leading spaces give the depth. Text and HTML share a multipart/alternative, items stand
    // beside it in a multipart/related, and attachments stand outside that. HTML alone still gets
    // two multipart/related layers, one inside the other.
    const Structure structures[] = {
        {"text and attachments", false, 2, 0,
         {"multipart/mixed", " text/plain", " application/octet-stream", " application/octet-stream"}},
        {"html with items", true, 0, 2,
         {"multipart/related", " multipart/alternative", "  text/plain", "  text/html", " application/octet-stream",
          " application/octet-stream"}},
        {"html, items and attachments", true, 1, 1,
         {"multipart/mixed", " multipart/related", "  multipart/alternative", "   text/plain", "   text/html",
          "  application/octet-stream", " application/octet-stream"}},
        {"html alone", true, 0, 0,
         {"multipart/related", " multipart/related", "  multipart/alternative", "   text/plain", "   text/html"}},
    };
    write("data.bin", Binary());
    write("pic.gif", "GIF89a fake picture");
    for (const Structure& s : structures) {
        SCOPED_TRACE(s.name);
        auto m = fresh();
        m->setField(MailMessage::Field::From, "me@example.com");
        m->setField(MailMessage::Field::To, "you@example.com");
        m->setField(MailMessage::Field::Subject, s.name);
        ASSERT_TRUE(m->setText("the text\r\n"));
        if (s.html) { ASSERT_TRUE(m->setHtml("<p>the <b>html</b></p>")); }
        // The same file is added each time, so two attachments share name and content and are told
        // apart by index alone.
        for (int i = 0; i < s.attachments; ++i) ASSERT_TRUE(m->addAttachment(path("data.bin")));
        for (int i = 0; i < s.items; ++i) ASSERT_TRUE(m->addItem(path("pic.gif"), "pic" + std::to_string(i) + "@here"));
        ASSERT_TRUE(m->save(path("s.eml")));

        auto back = loaded("s.eml");
        EXPECT_EQ(back->fields().subject, s.name);
        EXPECT_EQ(back->text(), "the text\r\n");
        // An empty optional means that there is no HTML part, which is not the same as an empty
        // one.
        EXPECT_EQ(back->html(), s.html ? std::optional<std::string>("<p>the <b>html</b></p>") : std::nullopt);
        ASSERT_EQ(back->attachments().size(), std::size_t(s.attachments));
        ASSERT_EQ(back->items().size(), std::size_t(s.items));
        // Saving each part to a file and reading it back checks the decoded bytes, not just the
        // part's entry in the list.
        for (int i = 0; i < s.attachments; ++i) {
            EXPECT_EQ(back->attachments()[i].name, "data.bin");
            EXPECT_EQ(back->attachments()[i].contentType, "application/octet-stream");
            ASSERT_TRUE(back->saveAttachment(i, path("out.bin")));
            EXPECT_EQ(read("out.bin"), Binary());
        }
        for (int i = 0; i < s.items; ++i) {
            EXPECT_EQ(back->items()[i].name, "pic.gif");
            EXPECT_EQ(back->items()[i].contentId, "pic" + std::to_string(i) + "@here");
            ASSERT_TRUE(back->saveItem(i, path("out.gif")));
            EXPECT_EQ(read("out.gif"), "GIF89a fake picture");
        }
        // A reload without edits saves the same bytes.
        ASSERT_TRUE(back->save(path("again.eml")));
        EXPECT_EQ(read("again.eml"), read("s.eml"));

#ifdef LUMOX_PYTHON3
        // The script's output starts with the subject in hex; its third line counts the defects
        // Python found. From the fourth line on there is one line per part: content type, file
        // name, content id and payload in hex, with `|` between them.
        const std::vector<std::string> lines = python("describe " + path("s.eml"));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "subject:" + Hex(s.name));
        EXPECT_EQ(lines[2], "defects:0");
        std::vector<std::string> tree;
        // Lines of container parts may have no `|`. `find` then gives npos and `substr` takes the
        // whole line, which is the type with its indentation.
        for (std::size_t i = 3; i < lines.size(); ++i) tree.push_back(lines[i].substr(0, lines[i].find('|')));
        EXPECT_EQ(tree, s.pythonTree);
        std::string payloads;
        for (std::size_t i = 3; i < lines.size(); ++i) {
            if (lines[i].find('|') != std::string::npos) payloads += lines[i].substr(lines[i].find('|')) + "\n";
        }
        // Three bars in a row mean that name and content id are both empty. The added newline pins
        // the end of the payload, so a text with extra bytes after it would not match.
        EXPECT_NE(payloads.find("|||" + Hex("the text\r\n") + "\n"), std::string::npos) << payloads;
        if (s.html) { EXPECT_NE(payloads.find("|||" + Hex("<p>the <b>html</b></p>") + "\n"), std::string::npos); }
        if (s.attachments > 0) { EXPECT_NE(payloads.find("|data.bin||" + Hex(Binary())), std::string::npos); }
        if (s.items > 0) { EXPECT_NE(payloads.find("|pic.gif|pic0@here|" + Hex("GIF89a fake picture")), std::string::npos); }
#endif
    }
}

TEST_F(MimeStructureTest, EditsSetTheDirtyFlagAndReadOutsClearIt) {
    write("a.bin", "first");
    write("b.bin", "second");
    auto m = fresh();
    EXPECT_FALSE(m->dirty());
    EXPECT_EQ(m->size(), 0u);
    ASSERT_TRUE(m->addAttachment(path("a.bin")));
    ASSERT_TRUE(m->addAttachment(path("b.bin")));
    EXPECT_TRUE(m->dirty());
    // While dirty the size counts the header block that a read-out would write.
    const std::uint64_t dirtySize = m->size();
    const std::optional<std::string> whole = m->asText();
    ASSERT_TRUE(whole);
    EXPECT_FALSE(m->dirty());
    EXPECT_EQ(m->size(), whole->size());
    EXPECT_EQ(dirtySize, whole->size());

    m->setPriority(1);
    EXPECT_TRUE(m->dirty());
    // The later parts move up: b.bin is now at index 0, so index 1 is past the end and the next
    // call gives false.
    ASSERT_TRUE(m->removeAttachment(0));
    EXPECT_FALSE(m->removeAttachment(1));
    ASSERT_EQ(m->attachments().size(), 1u);
    EXPECT_EQ(m->attachments()[0].name, "b.bin");
    ASSERT_TRUE(m->save(path("m.eml")));
    EXPECT_FALSE(m->dirty());
    auto back = loaded("m.eml");
    EXPECT_EQ(back->fields().priority, 1);
    ASSERT_EQ(back->attachments().size(), 1u);
    ASSERT_TRUE(back->saveAttachment(0, path("out")));
    // Removing the first attachment must not disturb the other one's data, so the bytes are
    // checked and not only the name.
    EXPECT_EQ(read("out"), "second");

    // The content id ends up in a header of the part. CR and LF are each replaced by a space,
    // hence the two spaces in the value expected below; left in, they would start a Bcc header of
    // their own.
    ASSERT_TRUE(back->addItem(path("a.bin"), "id\r\nBcc: injected"));
    ASSERT_TRUE(back->addItem(path("b.bin"), "two"));
    EXPECT_EQ(back->items()[0].contentId, "id  Bcc: injected");
    ASSERT_TRUE(back->save(path("items.eml")));
    EXPECT_EQ(read("items.eml").find("\r\nBcc:"), std::string::npos);
    EXPECT_EQ(loaded("items.eml")->items()[0].contentId, "id  Bcc: injected");
    ASSERT_TRUE(back->removeItem(0));
    EXPECT_FALSE(back->removeItem(5));
    ASSERT_EQ(back->items().size(), 1u);
    EXPECT_EQ(back->items()[0].contentId, "two");
    EXPECT_TRUE(back->dirty());
    // Failures are reported by the return value alone: a file that does not exist and an index
    // past the end both give false.
    EXPECT_FALSE(back->addAttachment(path("missing")));
    EXPECT_FALSE(back->saveAttachment(3, path("out")));
}

TEST_F(MimeStructureTest, SetFieldsCannotAddHeaders) {
    // Each field gets a line break followed by what would be a new header. From and Cc have every
    // CR and LF replaced by a space when they are set, so "\r\n" leaves two spaces and "\n" one.
    auto m = fresh();
    m->setField(MailMessage::Field::From, "me@example.com\r\nBcc: victim@example.com");
    m->setField(MailMessage::Field::Cc, "x\ny");
    m->setField(MailMessage::Field::Subject, "line\r\nX-Evil: 1");
    EXPECT_EQ(m->fields().from, "me@example.com  Bcc: victim@example.com");
    ASSERT_TRUE(m->save(path("m.eml")));
    const std::string saved = read("m.eml");
    EXPECT_EQ(saved.find("\r\nBcc:"), std::string::npos);
    // The subject takes another way: it keeps its line break in memory and is encoded on saving,
    // so the words do not appear in the file at all, and loading gives back the very same string.
    EXPECT_EQ(saved.find("X-Evil"), std::string::npos);
    auto back = loaded("m.eml");
    EXPECT_EQ(back->fields().from, "me@example.com  Bcc: victim@example.com");
    EXPECT_EQ(back->fields().cc, "x y");
    EXPECT_EQ(back->fields().bcc, std::nullopt);
    EXPECT_EQ(back->fields().subject, "line\r\nX-Evil: 1");
}

TEST_F(MimeStructureTest, SubjectsReadBackThroughLoadAndPython) {
    // The literals are split after "\xe9" and "\xe7" because the letters that follow are hex
    // digits and would be read as part of the escape.
    std::string latin = "Caf\xe9 cr\xe8me br\xfbl\xe9" "e, \xe0 la fran\xe7" "aise";
    std::string longSubject;
    // 200 letters without a space leave no place where the header could be folded without
    // encoding.
    for (int i = 0; i < 200; ++i) longSubject += char('a' + i % 26);
    for (const std::string& subject : {std::string("Plain ASCII subject"), latin, longSubject}) {
        auto m = fresh();
        m->setField(MailMessage::Field::Subject, subject);
        ASSERT_TRUE(m->setText("x"));
        ASSERT_TRUE(m->save(path("s.eml")));
        EXPECT_EQ(loaded("s.eml")->fields().subject, subject);
#ifdef LUMOX_PYTHON3
        const auto lines = python("describe " + path("s.eml"));
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0], "subject:" + Hex(subject));
        // Compares the 11 characters of "text/plain|". A long subject that was folded wrongly
        // could end the header block early and push the rest into the body.
        EXPECT_EQ(lines[3].substr(0, 11), "text/plain|");  // the body stayed the body
#endif
    }
}

TEST_F(MimeStructureTest, HeaderLookUpsNeedTheLineStart) {
    // "X-Original-To:" and "Reply-To:" both contain "To:", so a plain search would fill `to`; it
    // has to stay empty. The blank between the two encoded words is dropped, so the space before
    // "au" comes from inside the second word. Unfolding the date removes only the line break and
    // keeps both blanks, which gives "2027  10:00:00".
    write("m.eml",
          "X-Original-To: wrong@example.com\r\nReply-To: reply@example.com\r\nBcc: hidden@example.com\r\n"
          "Subject: =?iso-8859-1?Q?caf=E9?= =?iso-8859-1?B?IGF1IGxhaXQ=?=\r\n"
          "Date: Fri, 1 Jan 2027\r\n  10:00:00 +0000\r\nX-Priority: 5\r\n\r\nbody\r\n");
    auto m = loaded("m.eml");
    EXPECT_EQ(m->fields().to, std::nullopt);
    EXPECT_EQ(m->fields().cc, std::nullopt);
    EXPECT_EQ(m->fields().replyTo, "reply@example.com");
    EXPECT_EQ(m->fields().bcc, "hidden@example.com");
    EXPECT_EQ(m->fields().subject, "caf\xe9 au lait");
    EXPECT_EQ(m->fields().date, "Fri, 1 Jan 2027  10:00:00 +0000");
    EXPECT_EQ(m->fields().priority, 5);
    EXPECT_EQ(m->text(), "body\r\n");
}

TEST_F(MimeStructureTest, Base64BodiesDecodeAcrossLinesSpacesAndTabs) {
    // The encoding name is in capitals in one part and in small letters in the other, and both
    // must be recognised. Spaces, the tab and the line end inside the data are skipped. The line
    // end before each boundary line belongs to the boundary, so the text has none at its end.
    write("m.eml",
          "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n"
          "Content-Transfer-Encoding: BASE64\r\n\r\naGVs bG8g\r\n\td29y bGQ=\r\n--b\r\n"
          "Content-Type: application/pdf\r\nContent-Transfer-Encoding: base64\r\n"
          "Content-Disposition: attachment; filename=\"doc.pdf\"\r\n\r\nJVBE Rg==\r\n--b--\r\n");
    auto m = loaded("m.eml");
    EXPECT_EQ(m->text(), "hello world");
    ASSERT_EQ(m->attachments().size(), 1u);
    EXPECT_EQ(m->attachments()[0].name, "doc.pdf");
    EXPECT_EQ(m->attachments()[0].contentType, "application/pdf");
    ASSERT_TRUE(m->saveAttachment(0, path("doc.pdf")));
    EXPECT_EQ(read("doc.pdf"), "%PDF");
}

TEST_F(MimeStructureTest, UnnamedAttachmentsAreNumbered) {
    // The first part has no header and becomes the text. The second is text as well, but that
    // place is taken, so it becomes an attachment. The number in a made-up name is the position
    // among all attachments: p.png is the second, so the empty part after it is "attachment 3",
    // not 2.
    write("m.eml",
          "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nfirst text\r\n--b\r\n"
          "Content-Type: text/plain\r\n\r\nsecond text\r\n--b\r\nContent-Type: image/png; name=\"p.png\"\r\n\r\npng\r\n"
          "--b\r\n\r\n--b--\r\n");
    auto m = loaded("m.eml");
    EXPECT_EQ(m->text(), "first text");
    ASSERT_EQ(m->attachments().size(), 3u);
    EXPECT_EQ(m->attachments()[0].name, "attachment 1");
    EXPECT_EQ(m->attachments()[0].contentType, "text/plain");
    EXPECT_EQ(m->attachments()[1].name, "p.png");  // an item needs an HTML part first
    EXPECT_EQ(m->attachments()[2].name, "attachment 3");
}

// Bad files give what could be read, and are saved back unchanged while unedited.
TEST_F(MimeStructureTest, MalformedFilesLoadWithoutLoss) {
    std::string nested;
    // Every level opens a boundary that is never closed. The expected result is one attachment and
    // no text, so the innermost text/plain part is not reached and the remainder is kept as a
    // single part.
    for (int i = 0; i < 1000; ++i) nested += "Content-Type: multipart/mixed; boundary=\"n" + std::to_string(i) + "\"\r\n\r\n--n" + std::to_string(i) + "\r\n";
    nested += "Content-Type: text/plain\r\n\r\ndeep\r\n";
    std::string huge = "Subject: big\r\nX-Filler: ";
    huge.append(10 * 1024 * 1024, 'h');
    // Neither a line end nor a blank line follows, so the file stops inside its header block. The
    // check after the loop makes sure that this last field is still read.
    huge += "\r\nTo: last@example.com";
    // An empty `text` string means that a text part was found without content; nullopt means there
    // was none, and the body is then kept as an attachment. In the row without a boundary
    // parameter the "--" line must not be taken for a delimiter with an empty name.
    const struct {
        const char* name;
        std::string bytes;
        std::size_t attachments;
        std::optional<std::string> text;
    } cases[] = {
        {"closing line missing",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nthe text\r\n--b\r\nContent-Type: a/b\r\n\r\nrest", 1,
         "the text"},
        {"part header never ends", "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\nX: y",
         0, ""},
        {"boundary never appears", "Content-Type: multipart/mixed; boundary=b\r\n\r\nno parts here\r\n", 1, std::nullopt},
        {"no boundary parameter", "Content-Type: multipart/mixed\r\n\r\n--\r\n", 1, std::nullopt},
        {"nesting 1000 deep", nested, 1, std::nullopt},
        {"header block of 10 MB", huge, 0, ""},
        {"empty file", "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("bad.eml", c.bytes);
        auto m = loaded("bad.eml");
        EXPECT_EQ(m->attachments().size(), c.attachments);
        EXPECT_EQ(m->text(), c.text);
        ASSERT_TRUE(m->save(path("same.eml")));
        // Written as a plain comparison because EXPECT_EQ would print both strings on failure, and
        // one of them is 10 MB long.
        EXPECT_TRUE(read("same.eml") == c.bytes);
        // Regeneration of what was read works too.
        m->setPriority(2);
        EXPECT_TRUE(m->asText());
    }
    write("bad.eml", huge);
    EXPECT_EQ(loaded("bad.eml")->fields().to, "last@example.com");
}

TEST_F(MimeStructureTest, LineFeedFilesLoadAsCrLfFiles) {
    const std::string crlf =
        "From: a@example.com\r\nSubject: lines\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
        "Content-Type: text/plain\r\n\r\none\r\ntwo\r\n--b\r\nContent-Type: a/b; name=x\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\nYWJj\r\n--b--\r\n";
    // The same message with each CR left out, as a tool that writes bare line feeds would save it.
    std::string lf;
    for (const char c : crlf) {
        if (c != '\r') lf += c;
    }
    write("crlf.eml", crlf);
    write("lf.eml", lf);
    auto a = loaded("crlf.eml");
    auto b = loaded("lf.eml");
    EXPECT_EQ(b->fields().subject, "lines");
    // The text has CR LF although the file had none, so the conversion is done on loading.
    EXPECT_EQ(b->text(), "one\r\ntwo");
    EXPECT_EQ(a->text(), b->text());
    ASSERT_EQ(b->attachments().size(), 1u);
    ASSERT_TRUE(b->save(path("out.eml")));
    // Nothing was edited, yet the saved file equals the CR LF version and not the file that was
    // loaded.
    EXPECT_EQ(read("out.eml"), crlf);
}

// Data that holds the boundaries this process would write next (the next seconds of ticks) makes
// the writer take other ones: the parts read back whole.
TEST_F(MimeStructureTest, BoundariesNeverOccurInTheData) {
    std::string trap;
    // Read before the body is written, so the range starts no later than the tick the writer will
    // use. The trap works as long as WriteBody runs within the next 5000 ticks.
    const std::uint32_t now = TickCount();
    for (std::uint32_t tick = now; tick < now + 5000; ++tick) {
        char line[80];
        // This has to spell a boundary line exactly as the writer does, process number and tick
        // included; if the two drift apart the test still passes but proves nothing. With both
        // numbers at eight digits the line is 50 characters long, so it fits the buffer.
        std::snprintf(line, sizeof line, "--====_KAVREL_MAIL_PART_%X.%X.1_====\r\n", unsigned(ProcessNumber()), unsigned(tick));
        trap += line;
    }
    BodyPlan plan;
    PartRecord record;
    record.contentType = "application/octet-stream";
    record.name = "trap.bin";
    plan.attachments.push_back({record, trap});
    // A second part forces another boundary line after the trap, so a delimiter matched inside the
    // data would change the number of parts.
    plan.attachments.push_back({record, std::string("second")});
    std::FILE* out = streams::OpenTemporaryFile();
    ASSERT_NE(out, nullptr);
    const auto written = WriteBody(out, 0, nullptr, plan, "iso-8859-1");
    ASSERT_TRUE(written);
    const std::uint64_t length = streams::FileLength(out).value_or(0);
    std::string body(std::size_t(length), '\0');
    // The stream was last used for writing; it must be repositioned before it may be read, and
    // reading has to start at the first byte.
    ASSERT_TRUE(streams::SeekFile(out, 0));
    ASSERT_EQ(std::fread(body.data(), 1, body.size(), out), body.size());
    std::fclose(out);
    const PartTable parsed = ParseParts(body);
    ASSERT_EQ(parsed.attachments.size(), 2u);
    // `start` and `end` are offsets into `body`, with `end` just past the last byte. The
    // comparison is wrapped in EXPECT_TRUE so that a failure does not print 5000 lines twice.
    EXPECT_TRUE(body.substr(std::size_t(parsed.attachments[0].start),
                            std::size_t(parsed.attachments[0].end - parsed.attachments[0].start)) == trap);
}

#ifdef LUMOX_PYTHON3
TEST_F(MimeStructureTest, MessagesMadeByPythonLoad) {
    // Six times 12 characters make 72, too many for one encoded word once they are encoded, so the
    // subject has to be joined from several. It also ends in a space, which must not be trimmed.
    const std::string subject = [] {
        std::string s;
        for (int i = 0; i < 6; ++i) s += "Subject \xe9t\xe9 ";
        return s;
    }();
    // Both kinds of line end have to give the same results, so the checks below are shared and
    // expect CR LF in the text either way.
    for (const char* ends : {"make-crlf", "make-lf"}) {
        SCOPED_TRACE(ends);
        python(std::string(ends) + " mixed " + path("mixed.eml"));
        python(std::string(ends) + " related " + path("related.eml"));
        python(std::string(ends) + " alternative " + path("alternative.eml"));

        auto mixed = loaded("mixed.eml");
        // Fields come back as Latin-1, one byte for each accented letter, and a display name is
        // decoded while its address is left alone.
        EXPECT_EQ(mixed->fields().from, "J\xe9r\xf4me <jerome@example.com>");
        EXPECT_EQ(mixed->fields().to, "first@example.com, second@example.com");
        EXPECT_EQ(mixed->fields().cc, "copy@example.com");
        EXPECT_EQ(mixed->fields().subject, subject);
        EXPECT_EQ(mixed->fields().priority, 2);
        EXPECT_EQ(mixed->text(), "plain body\r\n");
        ASSERT_EQ(mixed->attachments().size(), 1u);
        EXPECT_EQ(mixed->attachments()[0].name, "data.bin");
        ASSERT_TRUE(mixed->saveAttachment(0, path("data.bin")));
        std::string all;
        for (int i = 0; i < 256; ++i) all += char(i);
        // All 256 byte values in order, so the attachment's line feeds and zero byte must pass
        // through even in the file with bare line feeds.
        EXPECT_TRUE(read("data.bin") == all);

        auto related = loaded("related.eml");
        EXPECT_EQ(related->text(), "text version");
        EXPECT_EQ(related->html(), "<img src=\"cid:pic1\">");
        ASSERT_EQ(related->items().size(), 1u);
        EXPECT_EQ(related->items()[0].name, "pic.png");
        EXPECT_EQ(related->items()[0].contentId, "pic1");
        EXPECT_EQ(related->items()[0].contentType, "image/png");
        ASSERT_TRUE(related->saveItem(0, path("pic.png")));
        EXPECT_EQ(read("pic.png"), "\x89PNG fake");

        auto alternative = loaded("alternative.eml");
        std::string creme;
        // Ten times 13 characters make 130, longer than a quoted-printable line may be, so soft
        // breaks have to be joined; the literal "=" must not be taken for an escape.
        for (int i = 0; i < 10; ++i) creme += "caf\xe9 = cr\xe8me ";
        EXPECT_EQ(alternative->text(), creme);
        // The HTML keeps the two UTF-8 bytes c3 a9 for the accented letter, whereas the text above
        // has the single byte e9.
        EXPECT_EQ(alternative->html(), "<p>html \xc3\xa9</p>");
        EXPECT_TRUE(alternative->attachments().empty());
    }
}
#endif

} // namespace
} // namespace lumox::mail
