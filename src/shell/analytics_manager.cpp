// Analytics here are a local log line: the game sends nothing anywhere.
#include "shell/analytics_manager.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace {
int startCount = 0;
}

void AnalyticsManager::Awake() {
  ++startCount;
  LOG_DEBUG(LogCategory::Analytics, "session started (local only, nothing is sent)");
  Engine::Current().DontDestroyOnLoad(gameObject);
}

int AnalyticsManager::StartCount() { return startCount; }
