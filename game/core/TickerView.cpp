#include "game/core/TickerView.h"

#include "game/core/Ticker.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

void TickerView::Bind(engine::LayoutBinder& b) {
  ticker = b.Require<Ticker>("Strip", "Ticker");
}
void TickerView::Awake() {
  SetSortOrder(UIViewSortOrder::TICKER_LAYER);
}
void TickerView::Init() {
  ticker->Init();
}

}  // namespace game
