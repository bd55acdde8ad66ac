// The sentence layer: checksums, the rules that read a received sentence, and the framing of replies.
// Expected checksums were computed by hand (XOR of the covered bytes) and agree with the protocol's examples.
#include <list>
#include <string>
#include <utility>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "hostremote/hostremote_checksum.h"
#include "hostremote/hostremote_commands.h"
#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_parser_record.h"
#include "hostremote/hostremote_response.h"
#include "hostremote_fakes.h"

namespace hostremote_sentence_test {

namespace {

// A reply whose body the test chooses.
class CTextReply : public CHostRemoteResponse {
 public:
  // Takes the body by value and moves it in, so a literal or a temporary is handed over without a
  // second copy.
  explicit CTextReply(std::string body) : body_(std::move(body)) {}
  // The base's BuildSentence puts talker, comma and checksum around whatever this returns, so the
  // tests below can frame any body, the empty one included.
  std::string GetBody() override { return body_; }

 private:
  std::string body_;
};

// An independent checksum for the tests: the XOR of the bytes, two upper-case hex digits.
std::string Xor(const std::string& text) {
  // Each byte is read as unsigned char, so one above 0x7F cannot sign-extend into the higher bits.
  // For "abc", 0x61 ^ 0x62 is 0x03 and 0x03 ^ 0x63 is 0x60, which gives "60"; an empty text leaves
  // v at 0 and gives "00".
  unsigned v = 0;
  for (unsigned char c : text) v ^= c;
  static const char* kHex = "0123456789ABCDEF";
  // High nibble first, and both digits are written even when the first is 0, so the result is two
  // characters long whatever the input.
  return std::string{kHex[(v >> 4) & 15], kHex[v & 15]};
}

TEST(HostRemoteChecksum, Vectors) {
  const struct {
    const char* text;
    const char* checksum;
  } cases[] = {
      {"ZR40HOST,IHR", "73"},        {"ZR40HOST,QST,ALL", "1B"}, {"ZR40HOST,QST,UNITS", "0F"},
      {"ZR40HOST,SPT,T-4,,,,", "16"}, {"abc", "60"},             {"", "00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HostRemoteChecksum(c.text), c.checksum);
    // The test's own Xor is held to the same constants, because later tests build their sentences
    // with it.
    EXPECT_EQ(Xor(c.text), c.checksum);
  }
  // A value below 16 keeps its leading zero; a checksum field of one digit would shift what a
  // receiver reads.
  EXPECT_EQ(FormatChecksumHex(0x0F), "0F");
  EXPECT_EQ(FormatChecksumHex(255), "FF");
  // Starting at position 1, twelve characters are exactly "ZR40HOST,IHR": the "$" before them and
  // the "*" after them stay outside the sum.
  EXPECT_EQ(HostRemoteChecksumOfSubstring("$ZR40HOST,IHR*", 1, 12), "73");
  // A start beyond the end of the text covers nothing and gives the checksum of an empty text
  // instead of throwing.
  EXPECT_EQ(HostRemoteChecksumOfSubstring("abc", 5, 3), "00");
}

TEST(HostRemoteParserRecord, ReadsSentences) {
  const std::string crlf = "\r\n";
  const struct {
    std::string text;
    // In these rows 0 is a sentence in order, 101 a checksum that does not match and 100 a text
    // refused for its form. The row ending in a bare LF carries the right checksum and still gets
    // 100.
    int result;
    const char* talker;
    const char* word;
    const char* body;
    const char* field;
    // Fields are split at "," and at "*", and empty ones count. The SPT row has six commas and one
    // "*", seven separators, hence eight fields.
    std::size_t fields;
  } cases[] = {
      {"$ZR40HOST,IHR*73" + crlf, 0, "$ZR40HOST", "IHR", "IHR", "73", 3},
      {"$ZR40HOST,IHR*74" + crlf, 101, "$ZR40HOST", "IHR", "IHR", "74", 3},
      {"$ZR40HOST,IHR*73\n", 100, "$ZR40HOST", "IHR", "IHR", "73", 3},
      {"$ZR40HOST,IHR*0f" + crlf, 101, "$ZR40HOST", "IHR", "IHR", "0f", 3},
      {"$ZR40HOST,SPT,T-4,,,,*16" + crlf, 0, "$ZR40HOST", "SPT", "SPT,T-4,,,,", "16", 8},
      {"$ZR40HOST,QST,ALL*1B" + crlf, 0, "$ZR40HOST", "QST", "QST,ALL", "1B", 4},
      {"$ZR40HOSTIHR*73" + crlf, 101, "", "", "", "73", 2},  // no ",": no talker, word or body
      {"$ZR40HOST,IHRX,1*00" + crlf, 101, "$ZR40HOST", "", "IHRX,1", "00", 4},  // four letters
      {"$ZR40HOST,IH*10" + crlf, 101, "$ZR40HOST", "", "IH", "10", 3},          // two letters
      {"$AB*CD,IHR*00" + crlf, 101, "$AB*CD", "IHR", "", "00", 4},             // "*" before ","
      {"$ZR40,IHR*73" + crlf, 100, "$ZR40", "IHR", "IHR", "73", 3},            // 14 characters
  };
  // The accessors are checked for refused sentences too, since error replies quote the word and
  // body of a record that failed. In the last row H, O, S and T XOR to zero, so 73 is also the
  // right checksum for "ZR40,IHR"; its 100 therefore cannot come from the sum.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const CHostRemoteParserRecord record(c.text);
    EXPECT_EQ(record.GetResult(), c.result);
    EXPECT_EQ(record.ExtractTalker(), c.talker);
    EXPECT_EQ(record.GetCommandWord(), c.word);
    EXPECT_EQ(record.GetBody(), c.body);
    EXPECT_EQ(record.ExtractChecksumField(), c.field);
    std::list<std::string> fields;
    record.GetFields(fields);
    EXPECT_EQ(fields.size(), c.fields);
    // The last field keeps the line end that ExtractChecksumField leaves off: "73" there is "73"
    // plus CR LF here, or plus LF alone in the one row without CR. Reading size() - 2 needs a text
    // of at least two characters, which each row has.
    EXPECT_EQ(fields.back(), std::string(c.field) + (c.text.back() == '\n' && c.text[c.text.size() - 2] == '\r' ? crlf : "\n"));
  }
  // A record made from no text has a result of its own, 1, and its computed checksum is the empty
  // string, not the "00" that an empty text would give.
  const CHostRemoteParserRecord empty;
  EXPECT_EQ(empty.GetResult(), 1);
  EXPECT_EQ(empty.GetBody(), "");
  EXPECT_EQ(empty.GetCommandWord(), "");
  EXPECT_EQ(empty.ComputeChecksum(), "");
  std::list<std::string> none;
  empty.GetFields(none);
  EXPECT_TRUE(none.empty());
}

// The talker test compares the extracted talker exactly: a text without "," has the empty talker.
TEST(HostRemoteParserRecord, HasTalkerComparesTheExtractedTalkerExactly) {
  const struct {
    const char* text;
    const char* talker;
    bool has;
  } cases[] = {
      {"$ZR40HOST,IHR*73\r\n", "$ZR40HOST", true},
      {"$ZR40HOST,IHR*73\r\n", "$zr40host", false},
      {"$ZR40HOST,IHR*73\r\n", "$ZR40HOS", false},
      {"$ZR40REMOTE,IHR*73\r\n", "$ZR40HOST", false},
      {"$ZR40HOSTIHR*73\r\n", "", true},
      {"$ZR40HOSTIHR*73\r\n", "$ZR40HOST", false},
  };
  // The "$" is part of the talker. Neither a different case nor a talker one letter short matches,
  // so the comparison is not a prefix test.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.talker);
    EXPECT_EQ(CHostRemoteParserRecord(c.text).HasTalker(c.talker), c.has);
  }
}

TEST(HostRemoteParserRecord, ChecksumCoversUpToTheFirstStarAndReadsAfterTheLast) {
  // "*" in the body: the computed checksum covers "ZR40HOST,QST,A"; the received one follows the last "*".
  const std::string covered = "ZR40HOST,QST,A";
  const CHostRemoteParserRecord good("$" + covered + "*B*" + Xor(covered) + "\r\n");
  EXPECT_TRUE(good.IsChecksumValid());
  // This checksum covers the text up to the last "*". The extra "*B" changes the sum by 0x2A ^
  // 0x42 = 0x68, so the two candidates differ and only one reading of the rule can pass.
  const CHostRemoteParserRecord bad("$" + covered + "*B*" + Xor(covered + "*B") + "\r\n");
  EXPECT_FALSE(bad.IsChecksumValid());
}

TEST(HostRemoteResponse, FramesBodiesWithTheVersionsTalker) {
  // Declared before the sets so that it is destroyed after them: the commands of a 3.1 set queue
  // on this processor.
  hostremote_test::CRecordingProcessor processor;
  auto v31 = CreateHostRemoteCommandSet(31, processor);
  auto v20 = CreateHostRemoteCommandSet(20, processor);
  const struct {
    // A plain pointer; v31 and v20 own the sets and outlive the table. The two RCA rows show what
    // the version changes: "4" ^ "3" is 0x07, so 74 under ZR40REMOTE becomes 73 under ZR30REMOTE.
    CHostRemoteCommandSet* set;
    const char* body;
    const char* sentence;
  } cases[] = {
      {v31.get(), "CER", "$ZR40REMOTE,CER*70\r\n"},
      {v31.get(), "", "$ZR40REMOTE,*24\r\n"},
      {v31.get(), "RCA", "$ZR40REMOTE,RCA*74\r\n"},
      {v31.get(), "LLS,INACTIVE,5", "$ZR40REMOTE,LLS,INACTIVE,5*49\r\n"},
      {v31.get(), "PDS,TERMINATED", "$ZR40REMOTE,PDS,TERMINATED*52\r\n"},
      {v31.get(), "OER,0078,0000", "$ZR40REMOTE,OER,0078,0000*73\r\n"},
      {v31.get(), "CER,ISCMD,,", "$ZR40REMOTE,CER,ISCMD,,*0C\r\n"},
      {v20.get(), "RCA", "$ZR30REMOTE,RCA*73\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    CTextReply reply(c.body);
    const std::string sentence = reply.BuildSentence(*c.set);
    EXPECT_EQ(sentence, c.sentence);
    // What a receiver computes over the sent text agrees with what was written.
    EXPECT_EQ(CHostRemoteParserRecord(sentence).GetResult(), 0);
  }
}

TEST(HostRemoteResponse, NumberAndErrorBodies) {
  // Numbers are written with six significant digits, without trailing zeros, and with an exponent
  // once the value is too large or too small for that. Digits beyond the sixth are lost: 1234567
  // is sent as 1.23457e+06.
  EXPECT_EQ(HostRemoteText::Double(6.472), "6.472");
  EXPECT_EQ(HostRemoteText::Double(-0.00216), "-0.00216");
  EXPECT_EQ(HostRemoteText::Double(760.0), "760");
  EXPECT_EQ(HostRemoteText::Double(1234567.0), "1.23457e+06");
  const struct {
    double value;
    const char* text;
  } numbers[] = {{6.6912345, "6.69123"}, {0.0000001, "1e-07"}, {1234.5678, "1234.57"}, {4294967295.0, "4.29497e+09"},
                 {460.5, "460.5"},     {0.0, "0"},             {1830.0, "1830"},      {0.5, "0.5"}};
  for (const auto& n : numbers) EXPECT_EQ(HostRemoteText::Double(n.value), n.text) << n.value;
  // The code is written in hexadecimal and the value in decimal, each padded to at least four
  // digits: 120 is 0x78, hence "0078".
  EXPECT_EQ(CHostRemoteOERResponse(120, 0).GetBody(), "OER,0078,0000");
  // Negative numbers are written as their unsigned 32-bit pattern, so -1 becomes FFFFFFFF in the
  // code and 4294967295 in the value.
  EXPECT_EQ(CHostRemoteOERResponse(-1, -1).GetBody(), "OER,FFFFFFFF,4294967295");
  const CHostRemoteParserRecord record("$ZR40HOST,STD,32,3,2019,14,7,9*50\r\n");
  // INVAL quotes the whole received sentence through its checksum characters.
  EXPECT_EQ(CHostRemoteInvalidArgsErrorResponse(record).GetBody(), "CER,INVAL,50,$ZR40HOST,STD,32,3,2019,14,7,9*50");
  // The three refusals quote different amounts of the same record: INVAL the whole sentence, ISCMD
  // the body with its arguments, NACMD the command word alone.
  EXPECT_EQ(CHostRemoteCmdSequenceError(record).GetBody(), "CER,ISCMD,50,STD,32,3,2019,14,7,9");
  EXPECT_EQ(CHostRemoteNotACmdErrorResponse(record).GetBody(), "CER,NACMD,50,STD");
  const CHostRemoteParserRecord empty;
  // Without a record the commas remain and the two quoted parts are empty, so the host still finds
  // the same number of fields.
  EXPECT_EQ(CHostRemoteCmdSequenceError(empty).GetBody(), "CER,ISCMD,,");
  EXPECT_EQ(CHostRemoteInvalidArgsErrorResponse(empty).GetBody(), "CER,INVAL,,");
  const struct {
    const char* received;
    const char* nacmd;
  } refused[] = {
      {"$ZR40HOST,XYZ,1*66\r\n", "CER,NACMD,66,XYZ"},
      {"$ZR40HOST,IHR\r\n", "CER,NACMD,,"},
      {"$ZR30HOST,IHR*74\r\n", "CER,NACMD,74,IHR"},
      {"$ZR40HOST,ABCD,1*39\r\n", "CER,NACMD,39,ABCD,1"},
  };
  // NACMD falls back to the whole body when there is no three-letter word to quote, as with
  // "ABCD,1". A sentence without "*" has neither checksum nor body, and both places stay empty.
  for (const auto& c : refused) {
    const CHostRemoteParserRecord r(c.received, CHostRemoteParserRecord::kNotACommand);
    EXPECT_EQ(CHostRemoteNotACmdErrorResponse(r).GetBody(), c.nacmd) << c.received;
  }
  // The checksum reported is the one computed over the received text, 64, not the 00 that the host
  // sent.
  EXPECT_EQ(CHostRemoteChecksumErrorResponse(CHostRemoteParserRecord("$ZR40HOST,IPD,5*00\r\n")).GetBody(),
            "CER,CHKSM,64,IPD,5");
  // Four digits is a minimum width, not a limit: 65536 is 0x10000 and keeps its five digits, as
  // does 12345.
  EXPECT_EQ(CHostRemoteOERResponse(65536, 12345).GetBody(), "OER,10000,12345");
  EXPECT_EQ(CHostRemoteOERResponse(601, 3).GetBody(), "OER,0259,0003");
  EXPECT_EQ(CHostRemoteRTDResponse(2.5, -9999.0).GetBody(), "RTD,2.5,INVALID");
  // The last argument has two special values here: -8888 is written as INVALID, while -9999 in the
  // next check leaves the field out altogether. In the two-number form above, -9999 is itself
  // written as INVALID.
  EXPECT_EQ(CHostRemoteRTDResponse(5, 18.25, -8888.0).GetBody(), "RTD,5,18.25,INVALID");
  EXPECT_EQ(CHostRemoteRTDResponse(5, 18.25, -9999.0).GetBody(), "RTD,5,18.25");
}

TEST(HostRemoteCommandSet, VersionsAndLookUp) {
  hostremote_test::CRecordingProcessor processor;
  // An unknown version gives a null pointer, not the nearest set, so a caller has to test the
  // result before using it.
  for (std::uint32_t v : {0u, 14u, 18u, 21u, 32u, 310u}) EXPECT_EQ(CreateHostRemoteCommandSet(v, processor), nullptr) << v;
  const char* words[] = {"IHR", "INI", "IPD", "QST", "SCC", "SDS", "SDU",
                         "SHR", "SPT", "SSU", "STD", "STS", "TDR", "TPD"};
  for (std::uint32_t v : {15u, 16u, 17u, 20u, 30u, 31u}) {
    SCOPED_TRACE(v);
    auto set = CreateHostRemoteCommandSet(v, processor);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetHostTalker(), v >= 30 ? "$ZR40HOST" : "$ZR30HOST");
    // Versions before 3.1 can be created and have a talker, but their command map is empty, so
    // each look-up in them finds nothing.
    EXPECT_EQ(set->GetCommandMap().size(), v == 31 ? 14u : 0u);
    for (const char* word : words) {
      CHostRemoteCommand* command = set->FindCommand(word);
      EXPECT_EQ(command != nullptr, v == 31) << word;
      if (command) {
        EXPECT_EQ(command->GetCommandWord(), word);
      }
    }
    // Look-up is by the exact word: case, a trailing blank and the empty string all miss.
    EXPECT_EQ(set->FindCommand("ihr"), nullptr);
    EXPECT_EQ(set->FindCommand("IHR "), nullptr);
    EXPECT_EQ(set->FindCommand(""), nullptr);
  }
}

// The 3.1 set registers each word with the command of its own class; each queues on the processor the set
// was made with.
TEST(HostRemoteCommandSet, EachWordIsItsOwnCommandClass) {
  hostremote_test::CRecordingProcessor processor;
  auto set = CreateHostRemoteCommandSet(31, processor);
  ASSERT_NE(set, nullptr);
  const struct {
    const char* word;
    // A lambda without captures converts to a plain function pointer, which lets each row carry
    // the dynamic_cast to its own class. A word registered with another word's command would pass
    // the look-up but fail here.
    bool (*is)(CHostRemoteCommand*);
  } cases[] = {
      {"IHR", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteIHRCommand*>(c) != nullptr; }},
      {"INI", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteINICommandZR40*>(c) != nullptr; }},
      {"IPD", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteIPDCommand*>(c) != nullptr; }},
      {"QST", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteQSTCommandZR40*>(c) != nullptr; }},
      {"SCC", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteSCCCommand*>(c) != nullptr; }},
      {"SDS", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteSDSCommand*>(c) != nullptr; }},
      {"SDU", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteSDUCommand*>(c) != nullptr; }},
      {"SHR", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteSHRCommand*>(c) != nullptr; }},
      {"SPT", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteSPTCommand*>(c) != nullptr; }},
      {"SSU", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteSSUCommand*>(c) != nullptr; }},
      {"STD", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteSTDCommand*>(c) != nullptr; }},
      {"STS", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteSTSCommand*>(c) != nullptr; }},
      {"TDR", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteTDRCommand*>(c) != nullptr; }},
      {"TPD", [](CHostRemoteCommand* c) { return dynamic_cast<CHostRemoteTPDCommand*>(c) != nullptr; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    CHostRemoteCommand* command = set->FindCommand(c.word);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(c.is(command));
    // The one processor collects the tasks of all the rows, so each row compares with the count
    // just before its own command.
    const std::size_t before = processor.tasks.size();
    // The sentence has no arguments and a checksum of 00 that is wrong for each word, yet one task
    // is queued. Execute does not judge the checksum; that has to happen before a command is
    // reached.
    command->Execute(CHostRemoteParserRecord(std::string("$ZR40HOST,") + c.word + "*00\r\n"));
    EXPECT_EQ(processor.tasks.size(), before + 1);
  }
  EXPECT_EQ(set->FindCommand("IHRX"), nullptr);
}

// A reply frames itself through the base's virtual, which a reply may answer itself.
TEST(HostRemoteResponse, TheSentenceIsTheReplysVirtual) {
  hostremote_test::CRecordingProcessor processor;
  auto set = CreateHostRemoteCommandSet(31, processor);
  struct CFramedReply : CHostRemoteResponse {
    std::string GetBody() override { return "RCA"; }
    std::string BuildSentence(CHostRemoteCommandSet&) override { return "framed"; }
  } framed;
  // Called through a reference to the base on purpose: on the object itself the derived function
  // would be chosen even if the base's were not virtual.
  CHostRemoteResponse& reply = framed;
  EXPECT_EQ(reply.BuildSentence(*set), "framed");
  CHostRemoteRCAResponse plain;
  EXPECT_EQ(plain.BuildSentence(*set), "$ZR40REMOTE,RCA*74\r\n");
}

// Only the 3.1 set takes the task processor its commands queue on; the older five take nothing. The look-up
// is the base's virtual, which a set may answer itself.
TEST(HostRemoteCommandSet, ConstructorsAndTheVirtualLookUp) {
  using Processor = CHostRemoteTaskProcessor&;
  const struct {
    const char* name;
    bool takesNothing, takesProcessor;
  } cases[] = {
      {"1.5", std::is_default_constructible_v<CHostRemoteVersion15CommandSet>,
       std::is_constructible_v<CHostRemoteVersion15CommandSet, Processor>},
      {"1.6", std::is_default_constructible_v<CHostRemoteVersion16CommandSet>,
       std::is_constructible_v<CHostRemoteVersion16CommandSet, Processor>},
      {"1.7", std::is_default_constructible_v<CHostRemoteVersion17CommandSet>,
       std::is_constructible_v<CHostRemoteVersion17CommandSet, Processor>},
      {"2.0", std::is_default_constructible_v<CHostRemoteVersion20CommandSet>,
       std::is_constructible_v<CHostRemoteVersion20CommandSet, Processor>},
      {"3.0", std::is_default_constructible_v<CHostRemoteVersion30CommandSet>,
       std::is_constructible_v<CHostRemoteVersion30CommandSet, Processor>},
      {"3.1", std::is_default_constructible_v<CHostRemoteVersion31CommandSet>,
       std::is_constructible_v<CHostRemoteVersion31CommandSet, Processor>},
  };
  for (const auto& c : cases) {
    // Compared as std::string because name is a const char*, and == on two of those would compare
    // addresses.
    const bool v31 = std::string(c.name) == "3.1";
    EXPECT_EQ(c.takesNothing, !v31) << c.name;
    EXPECT_EQ(c.takesProcessor, v31) << c.name;
  }
  // Derived from the 3.0 set because that one needs no processor and registers no commands, so an
  // answer can only come from the override.
  struct CAnswering : CHostRemoteVersion30CommandSet {
    CHostRemoteCommand* FindCommand(const std::string&) override { return &answer; }
    // The command is a member of the set itself. The pointer FindCommand returns is not the
    // caller's to delete and is valid only as long as the set lives.
    struct : CHostRemoteCommand {
      void Execute(const CHostRemoteParserRecord&) override {}
      std::string GetCommandWord() override { return "XYZ"; }
    } answer;
  } answering;
  CHostRemoteCommandSet& set = answering;
  ASSERT_NE(set.FindCommand("XYZ"), nullptr);
  EXPECT_EQ(set.FindCommand("XYZ")->GetCommandWord(), "XYZ");
}

}  // namespace

}  // namespace hostremote_sentence_test
