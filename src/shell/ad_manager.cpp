// Bootstrap: the first scene is loaded once per launch, so exactly one AdManager lives for the whole app.
#include "shell/ad_manager.h"

#include "platform/engine.h"

AdManager* AdManager::Instance = nullptr;

void AdManager::Start() {
  Instance = this;
  Engine::Current().DontDestroyOnLoad(gameObject);
  Engine::Current().LoadScene(1);
}

void AdManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}
