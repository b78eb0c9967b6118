/*
 * Holds the constants that views share: the canvas orders deciding which view covers which, and
 * the names views are opened by. A view hands its order to SetSortOrder, usually from Awake, while
 * its name goes to UIViewManager::AddView. Only the relative size of the orders matters, so a new
 * layer can take any free value between its neighbours.
 */
#pragma once

namespace game {

// Canvas sort orders of the views; higher draws on top and takes touches first.
struct UIViewSortOrder {
  static constexpr int BG_LAYER = 100;
  // Four orders share 1000, so the value alone does not decide which of them is in front.
  static constexpr int TITLE_LAYER = 1000;
  static constexpr int HOME_LAYER = 1000;
  static constexpr int GRADE_LAYER = 1000;
  static constexpr int RACE_LAYER = 1000;
  static constexpr int VS_LAYER = 1010;
  static constexpr int VS_ROOM = 1020;
  static constexpr int REGISTER_LAYER = 1100;
  static constexpr int COURSE_LAYER = 1100;
  static constexpr int SELECT_LAYER = 2000;
  static constexpr int RACE_POSE_LAYER = 4000;
  // Covers views at the race orders 1000 and 4000, while 5100 and 5200 still draw over its black.
  static constexpr int RACE_WIPE = 5000;
  static constexpr int RACE_RESULT = 5100;
  static constexpr int RACE_RANKINF = 5200;
  // From here to 8030 the menus stack above the race orders; the message strip at 8010 lies over
  // 8000 but under 8020 and 8030.
  static constexpr int GLOBAL_MENU_LAYER = 8000;
  static constexpr int TICKER_LAYER = 8010;
  static constexpr int MENU_LAYER = 8020;
  static constexpr int SETTINGS_LAYER = 8030;
  static constexpr int RANKING_LAYER = 9000;
  static constexpr int POINTER_LAYER = 9010;
  static constexpr int MESSAG_SETTING_LAYER = 9020;
  static constexpr int TIPS_LAYER = 9040;
  // Above the orders up to 9040, so a question can be answered over those screens, yet the fade
  // still covers it.
  static constexpr int POPUP_LAYER = 10001;
  static constexpr int FADE_LAYER = 20001;
  // Must stay above FADE_LAYER, or the loading indicator would vanish behind the black cover.
  static constexpr int LOADING_LAYER = 20010;
  static constexpr int DEBUG_MENU_LAYER = 30000;
};

// The view names; each is also the layout asset's name under "UI/Views/".
struct UIViewName {
  // AddView uses the name both as map key and as the end of the asset path, so spelling and case
  // must match the asset.
  static constexpr const char* fadeView = "fadeView";
  static constexpr const char* loadingView = "loadingView";
  static constexpr const char* globalMenuView = "globalMenuView";
  static constexpr const char* tickerView = "tickerView";
  static constexpr const char* popupView = "popupView";
  static constexpr const char* titleView = "titleView";
  static constexpr const char* registerView = "registerView";
  static constexpr const char* backgroundView = "backgroundView";
  static constexpr const char* modelView = "modelView";
  static constexpr const char* courseView = "courseView";
  static constexpr const char* selectView = "selectView";
  static constexpr const char* indicatorView = "indicatorView";
  static constexpr const char* menuView = "menuView";
  static constexpr const char* userInfoView = "userInfoView";
  static constexpr const char* languageSettingsView = "languageSettingsView";
  static constexpr const char* settingsView = "settingsView";
  static constexpr const char* dressingRoomView = "dressingRoomView";
  static constexpr const char* tuningView = "tuningView";
  static constexpr const char* rankingView = "rankingView";
  static constexpr const char* userSearchView = "userSearchView";
  static constexpr const char* eventView = "eventView";
  static constexpr const char* vsRankingView = "vsRankingView";
  static constexpr const char* messageSettingView = "messageSettingView";
  static constexpr const char* tipsView = "tipsView";
  static constexpr const char* vsLobbyView = "vsLobbyView";
  static constexpr const char* vsRoomView = "vsRoomView";
  static constexpr const char* raceView = "raceView";
  static constexpr const char* racePauseView = "racePauseView";
  static constexpr const char* raceResultPerformanceView = "raceResultPerformanceView";
  static constexpr const char* wipeView = "wipeView";
  static constexpr const char* resultView = "resultView";
};

}  // namespace game
