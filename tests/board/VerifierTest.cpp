// The verifier runs in a child process with time and memory limits: a hostile or broken replay costs a
// worker, and only a verdict of the replay itself refuses a run.
#include <gtest/gtest.h>

#include <chrono>

#include "BoardTestSupport.h"
#include "board/Verifier.h"

namespace tw::board {
namespace {

// The CPU limit is below the wall limit, so a spinning child meets the CPU limit first and a
// sleeping one, which uses hardly any CPU, the wall limit. Memory is 256 MiB (268435456 bytes), a
// quarter of what the "alloc 1024" case asks for.
VerifierLimits TestLimits() {
    VerifierLimits limits;
    limits.path = TW_TEST_VERIFIER;
    limits.cpuSeconds = 1;
    limits.wallSeconds = 2;
    limits.memoryBytes = size_t{256} << 20;
    return limits;
}

TEST(Verifier, AnswersTheResultLineOrTheReplaysOwnRefusal) {
    Verdict ok = Verify(TestLimits(), test::FakeReplay(test::VerifiedResult(42, "")));
    ASSERT_EQ(ok.kind, Verdict::Kind::Verified) << ok.error;
    EXPECT_EQ(ok.result["score"], 42);

    Verdict refused = Verify(TestLimits(), test::RefusedReplay("made with another version"));
    EXPECT_EQ(refused.kind, Verdict::Kind::Refused);
    EXPECT_EQ(refused.error, "made with another version");
}

TEST(Verifier, LimitsAndFaultsAreUnavailableNotVerdicts) {
    struct Case {
        const char* what;
        std::string replay;
    };
    // Complete but for one field, so the missing field alone decides this case.
    nlohmann::json partial = test::VerifiedResult(42, "");
    partial.erase("wallSeconds");
    const Case cases[] = {
        {"wall-clock kill", "sleep 30\n"},
        {"CPU limit", "spin\n"},
        {"memory limit", "alloc 1024\n"},
        {"crash", "crash\n"},
        {"too much output", "chatter\n"},
        {"garbage on exit 0", "exit 0\nnot json\n"},
        {"a result missing a field", test::FakeReplay(partial)},
        {"exit 1 without a reason", "exit 1\n{}\n"},
        {"another exit code", "exit 3\n{\"error\":\"x\"}\n"},
    };
    for (const Case& c : cases) {
        auto start = std::chrono::steady_clock::now();
        Verdict v = Verify(TestLimits(), c.replay);
        EXPECT_EQ(v.kind, Verdict::Kind::Unavailable) << c.what;
        // Five seconds leaves slack over the 2-second wall limit yet is far below the 30 seconds
        // the sleeping replay asks for, so passing shows the child was stopped and not waited out.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    }
}

TEST(Verifier, MissingProgramIsUnavailable) {
    VerifierLimits limits = TestLimits();
    limits.path = "/nonexistent/tarnwhistle";
    EXPECT_EQ(Verify(limits, "exit 0\n{}").kind, Verdict::Kind::Unavailable);
}

}  // namespace
}  // namespace tw::board
