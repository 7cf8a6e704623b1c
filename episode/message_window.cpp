// The message window: seven line slots and the big line, the blinking next-page triangle, and
// the reveal that types a line one character (3 bytes) every 0.05 s.
//
// A reveal chain is a wait-then-call action on the slot's label that calls the tick again until
// the slot's reveal position reaches the end of its text. A chain belongs to the line that
// started it: starting a line in a slot, or advancing the story, ends the chains left on the
// labels, so a tick left over from a skipped page never types an old line over a new page.
#include <algorithm>

#include "episode/episode_scene.h"

namespace {

float part(float whole, double fraction) { return static_cast<float>(whole * fraction); }

// The field index (lineText, revealPos) of a slot; the big line uses slot 1's.
std::size_t fieldOf(int slot) { return slot == EpisodeScene::bigLineSlot ? 1 : slot; }

}  // namespace

void EpisodeScene::makeMessage() {
  const engine::Size size = engine::director().visibleSize();
  // Slot N's top-left corner; slots are 0.04 of the height apart, the big line on slot 1.
  static constexpr double slotTops[] = {0.381, 0.341, 0.301, 0.261, 0.221, 0.181, 0.141};
  for (int tag = firstSlotTag; tag <= bigLineTag; ++tag) {
    const bool big = tag == bigLineTag;
    const double top = big ? slotTops[0] : slotTops[tag - firstSlotTag];
    auto label = engine::Label::create("", fontName, big ? 55 : 35);
    label->setAlignment(engine::HorizontalAlign::left, engine::VerticalAlign::top);
    label->setColor(engine::colors::white);
    label->enableOutline({0, 0, 0, 255}, 3);
    label->setAnchorPoint({0, 1});
    label->setPosition(part(size.width, 0.035), part(size.height, top));
    addChild(label, 3, tag);
  }
}

void EpisodeScene::TriangleView() {
  const engine::Size size = engine::director().visibleSize();
  auto layer = engine::ColorLayer::create({255, 0, 0, 0}, size);
  layer->setPosition(0, 0);
  addChild(layer, 4, triangleLayerTag);

  const float a = static_cast<float>(static_cast<int>(size.width * 0.955));
  const float b = static_cast<float>(static_cast<int>(size.height * 0.093));
  const engine::Color green{0, 255, 0, 255};
  auto triangle = engine::DrawingNode::create();
  triangle->drawPolygon({{a, b}, {a + 10, b + 15}, {a - 10, b + 15}}, green, 1, green);
  triangle->setAnchorPoint({0, 0.5f});
  layer->addChild(triangle, 4, triangleTag);
  engine::Action* blinking = triangle->runAction(engine::repeatForever(engine::blink(1.0f, 1)));
  blinking->setTag(blinkActionTag);
}

// Episode 3's closing step removes the triangle layer; a reveal tick still pending may call
// these afterwards, and then they change nothing.
void EpisodeScene::TriangleViewVisible() {
  engine::Node* layer = childByTag(triangleLayerTag);
  if (!layer) return;
  readyToAdvance = true;
  layer->setVisible(true);
}

void EpisodeScene::TriangleViewInvisible() {
  engine::Node* layer = childByTag(triangleLayerTag);
  if (!layer) return;
  readyToAdvance = false;
  layer->setVisible(false);
}

void EpisodeScene::fontAllClean() {
  for (int tag = firstSlotTag; tag <= bigLineTag; ++tag)
    if (auto* label = dynamic_cast<engine::Label*>(childByTag(tag))) label->setText("");
}

// ---- the line starters, reveal ticks and line timers

void EpisodeScene::startLine(int slot, std::string text, bool endsPage) {
  lineText[fieldOf(slot)] = std::move(text);
  if (engine::Node* label = childByTag(firstSlotTag + slot - 1)) label->stopAllActions();
  revealTick(slot, endsPage);
}

void EpisodeScene::revealTick(int slot, bool endsPage) {
  auto* label = dynamic_cast<engine::Label*>(childByTag(firstSlotTag + slot - 1));
  if (!label) return;
  const std::string& text = lineText[fieldOf(slot)];
  int& position = revealPos[fieldOf(slot)];
  const std::size_t shown = static_cast<std::size_t>(std::max(position, 0));
  label->setText(text.substr(0, std::min(shown, text.size())));
  if (shown < text.size()) {
    position += 3;
    label->runAction(engine::sequence(
        engine::wait(0.05f), engine::call([this, slot, endsPage] { revealTick(slot, endsPage); })));
  } else if (endsPage) {
    TriangleViewVisible();
  }
}

void EpisodeScene::endRevealChains() {
  for (int tag = firstSlotTag; tag <= bigLineTag; ++tag)
    if (engine::Node* label = childByTag(tag)) label->stopAllActions();
}

const char* EpisodeScene::lineTimerName(int slot, bool endsPage) {
  // Slot 2's pair is NextLine1/NextLine2; slot j ≥ 3 has NextLine<j> and NextLine<j><j+1>.
  static constexpr const char* names[8][2] = {
      {nullptr, nullptr},          {nullptr, nullptr},          {"NextLine2", "NextLine1"},
      {"NextLine34", "NextLine3"}, {"NextLine45", "NextLine4"}, {"NextLine56", "NextLine5"},
      {"NextLine67", "NextLine6"}, {nullptr, "NextLine7"}};
  if (slot < 2 || slot > slotCount) return nullptr;
  return names[slot][endsPage ? 1 : 0];
}

void EpisodeScene::scheduleQueuedLine(int slot, bool endsPage, float delay) {
  const char* name = lineTimerName(slot, endsPage);
  if (!name) return;
  scheduleOnce(name, delay, [this, slot, endsPage](float) { startQueuedLine(slot, endsPage); });
}

// ---- completing at once

void EpisodeScene::completeSlots(int first, const std::vector<std::string>& texts) {
  const int last = std::min<int>(first + static_cast<int>(texts.size()) - 1, slotCount);
  for (int slot = first; slot <= last; ++slot)
    revealPos[slot] = static_cast<int>(texts[slot - first].size());
  for (int slot = first; slot <= last; ++slot)
    if (auto* label = dynamic_cast<engine::Label*>(childByTag(firstSlotTag + slot - 1)))
      label->setText(texts[slot - first]);
  TriangleViewVisible();
}

void EpisodeScene::completeSlotRange(int first, int last) {
  // The first slot's line is typing; every later one still waits in its queue.
  std::vector<std::string> texts{lineText[first]};
  for (int slot = first + 1; slot <= last; ++slot) texts.push_back(queuedLine[slot]);
  completeSlots(first, texts);
}

void EpisodeScene::DisplayedBigTogether(std::string text) {
  revealPos[1] = static_cast<int>(text.size());
  if (auto* label = dynamic_cast<engine::Label*>(childByTag(bigLineTag))) label->setText(text);
  TriangleViewVisible();
}
