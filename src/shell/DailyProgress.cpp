/*
 * Keeps the daily's day, number and flags in one in-memory session, while the last clear and the
 * streak counts are read from PlayerPrefs at each call. Clears are judged against the session's
 * day, which is 0 until SetToday, so that call must precede Streak, ClearedToday and RecordClear.
 */
#include "src/shell/DailyProgress.h"

#include <algorithm>

#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"

namespace {

struct Session {
    int64_t today = 0;
    int puzzleNumber = 0;
    bool ready = false;
    bool playing = false;
};

Session& Current() {
    static Session session;
    return session;
}

// Days are stored as whole numbers; "never" is -1.
int64_t LastClear() {
    if (!eng::PlayerPrefs::HasKey(ConstDefine::SAVENAME_DAILY_LAST_CLEAR)) return -1;
    return eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_DAILY_LAST_CLEAR, -1);
}

}  // namespace

void DailyProgress::SetToday(int64_t dayIndex, int puzzleNumber) {
    Current().today = dayIndex;
    Current().puzzleNumber = puzzleNumber;
}
int64_t DailyProgress::Today() { return Current().today; }
int DailyProgress::PuzzleNumber() { return Current().puzzleNumber; }
void DailyProgress::SetReady(bool ready) { Current().ready = ready; }
bool DailyProgress::Ready() { return Current().ready; }
void DailyProgress::SetPlaying(bool playing) { Current().playing = playing; }
bool DailyProgress::Playing() { return Current().playing; }

int DailyProgress::Streak() {
    const int64_t last = LastClear();
    // With today at 100, a last clear of 99 or 100 keeps the stored count, while -1, 98 or 101
    // gives 0 and leaves the store untouched.
    if (last < 0 || last > Today() || last < Today() - 1) return 0;
    return std::max(0, eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_DAILY_STREAK, 0));
}

int DailyProgress::BestStreak() {
    return std::max(0, eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_DAILY_BEST_STREAK, 0));
}

bool DailyProgress::ClearedToday() { return LastClear() == Today(); }

void DailyProgress::RecordClear() {
    if (ClearedToday()) return;
    // Worked out before the writes below: once today is stored as the last clear, the yesterday
    // test fails and a streak of 4 would become 1, not 5.
    const int streak = LastClear() == Today() - 1 ? Streak() + 1 : 1;
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_DAILY_LAST_CLEAR, static_cast<int>(Today()));
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_DAILY_STREAK, streak);
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_DAILY_BEST_STREAK, std::max(streak, BestStreak()));
    eng::PlayerPrefs::Save();
}
