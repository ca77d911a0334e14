#pragma once

#include "engine/core/Component.h"

// The player's data object held by UserDataManager; it carries nothing of its own yet.
class UserData : public eng::Component {};
