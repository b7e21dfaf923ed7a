#pragma once
// Each boss's own ACT commands, run on the story controller.
namespace game {

class GlobalController;

void boss1Check(GlobalController& c);
void boss1Talk(GlobalController& c);
void boss1Feed(GlobalController& c);

void boss2Check(GlobalController& c);
void boss2Talk(GlobalController& c);
void boss2Feed(GlobalController& c);
void boss2Search(GlobalController& c);
void boss2Provoke(GlobalController& c);

}  // namespace game
