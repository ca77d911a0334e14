/*
 * Raises a note once per stored preference, then takes it down from Update after a set real time
 * or once the time scale exceeds 1.
 */
#include "src/presentation/FastForwardNote.h"

#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"

void FastForwardNote::ShowOnce() {
    if (eng::PlayerPrefs::GetInt(SeenKey, 0) != 0) return;
    // Stored before the note is raised, so it counts as seen even without a _NoteObj.
    eng::PlayerPrefs::SetInt(SeenKey, 1);
    eng::PlayerPrefs::Save();
    shownAt_ = eng::Time::UnscaledTime();
    if (eng::GameObject* note = _NoteObj.Get()) note->SetActive(true);
}

void FastForwardNote::Hide() {
    if (eng::GameObject* note = _NoteObj.Get()) note->SetActive(false);
}

bool FastForwardNote::IsShown() const { return _NoteObj && _NoteObj->activeSelf(); }

void FastForwardNote::Update() {
    if (!IsShown()) return;
    // The player has found it.
    if (eng::Time::TimeScale() > 1.0f || eng::Time::UnscaledTime() - shownAt_ >= ShowSeconds) Hide();
}
