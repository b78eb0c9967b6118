#include "game/tools/track_editor/TrackEditorView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/MyCourses.h"
#include "sim/course/CourseFormatError.h"

namespace game::track_editor {

namespace {

// The painted grid fits this square of the board, in canvas units.
constexpr float kBoardSide = 920.0f;
// The grid texture is at most about this many pixels each way.
constexpr int kTexturePixels = 920;

std::string Say(std::string_view key, const std::string& arg = {}) {
  try {
    return fmt::format(fmt::runtime(Localize(key)), arg);
  } catch (const fmt::format_error&) {
    return Localize(key);
  }
}

// The touch slots keep fingers by number and -1 means empty; the mouse (-1 to the event system) is
// given a number of its own that no finger has.
int Finger(int pointerId) {
  return pointerId == engine::EventSystem::kMousePointerId ? 1 << 20 : pointerId;
}

glm::vec4 ToColour(Colour c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

bool Ctrl() {
  return engine::Input::GetKey(engine::KeyCode::LeftControl) ||
         engine::Input::GetKey(engine::KeyCode::RightControl);
}
bool Shift() {
  return engine::Input::GetKey(engine::KeyCode::LeftShift) ||
         engine::Input::GetKey(engine::KeyCode::RightShift);
}

}  // namespace

void TrackEditorView::Bind(engine::LayoutBinder& b) {
  panelImage = b.Require<engine::Image>("Board/Panel", "Image");
  outlineRect = b.Require<engine::RectTransform>("Board/Panel/Outline", "RectTransform");
  outlineImage = b.Require<engine::Image>("Board/Panel/Outline", "Image");
  selectSign = b.Require<engine::RectTransform>("Left/Palette/SelectSign", "RectTransform");
  const char* names[] = {"Field", "Fence", "Ground", "SpeedUp", "StartLine"};
  for (int i = 0; i < DrawCategory::CATEGORY_COUNT; ++i)
    swatches[static_cast<size_t>(i)] =
        b.Require<CustomButton>(std::string("Left/Palette/") + names[i], "CustomButton");
  brushSlider = b.Require<engine::Slider>("Left/BrushSlider", "Slider");
  brushValue = b.Require<UIText>("Left/BrushValue", "UIText");
  nameInput = b.Require<engine::InputField>("Right/NameInput", "InputField");
  fileName = b.Require<UIText>("Board/FileName", "UIText");
  statusText = b.Require<UIText>("Right/Status/Text", "UIText");
  newButton = b.Require<CustomButton>("Right/NewButton", "CustomButton");
  openButton = b.Require<CustomButton>("Right/OpenButton", "CustomButton");
  saveButton = b.Require<CustomButton>("Right/SaveButton", "CustomButton");
  checkButton = b.Require<CustomButton>("Right/CheckButton", "CustomButton");
  undoButton = b.Require<CustomButton>("Right/UndoButton", "CustomButton");
  redoButton = b.Require<CustomButton>("Right/RedoButton", "CustomButton");
  typeButton = b.Require<CustomButton>("Right/TypeButton", "CustomButton");
  typeText = b.Require<UIText>("Right/TypeButton/Text", "UIText");
}

void TrackEditorView::Init(std::filesystem::path program, std::optional<std::filesystem::path> file) {
  program_ = std::move(program);
  auto bind = [](CustomButton* button, std::function<void()> action) {
    button->onClickAction.emplace(std::move(action), ButtonSE::OK, 0.2f);
  };
  for (int i = 0; i < DrawCategory::CATEGORY_COUNT; ++i)
    bind(swatches[static_cast<size_t>(i)], [this, i] { SelectKind(static_cast<DrawCategory::Category>(i)); });
  bind(newButton, [this] { NewCourse(); });
  bind(openButton, [this] { OpenByName(); });
  bind(saveButton, [this] { Save(); });
  bind(checkButton, [this] { Check(); });
  bind(undoButton, [this] { Undo(); });
  bind(redoButton, [this] { Redo(); });
  bind(typeButton, [this] { ToggleGameType(); });
  brushSlider->minValue = DrawSize::MIN_SIZE;
  brushSlider->maxValue = DrawSize::MAX_SIZE;
  brushSlider->SetValueWithoutNotify(size_.GetSize());
  brushSlider->onValueChanged.AddListener([this](float v) { SetBrush(v); });
  panelImage->gameObject()->AddComponent<EditorPaintArea>()->view = this;
  panelImage->color = {1, 1, 1, 1};
  outlineImage->raycastTarget = false;
  if (!file || !OpenFile(*file)) {
    const std::string keep = status_;
    NewCourse();
    if (file) SetStatus(keep);
  }
}

void TrackEditorView::NewCourse() {
  panel_ = std::make_unique<DrawPanel>();
  panel_->Start();
  design_ = TrackDesign{};
  checkedFile_.clear();
  fileName->setText(Localize("editor_new_course"));
  Rebuild();
  SetStatus(Localize("editor_help"));
}

std::optional<std::string> TrackEditorView::TypedName() {
  const std::string& name = nameInput->text();
  if (!MyCourses::IsValidName(name)) {
    SetStatus(Localize("editor_name_invalid"));
    return std::nullopt;
  }
  return name;
}

void TrackEditorView::OpenByName() {
  if (auto name = TypedName()) OpenFile(MyCourses::PathFor(*name));
}

bool TrackEditorView::OpenFile(const std::filesystem::path& file) {
  try {
    const CourseFile course = OpenCourse(file);
    TrackDesign design;
    DrawPanel panel = ToPanel(course, &design);
    panel_ = std::make_unique<DrawPanel>(std::move(panel));
    design_ = design;
  } catch (const std::exception& e) {
    // A malformed or hand-edited file names itself and its line; the painting on screen stays.
    SetStatus(Say("editor_open_failed", e.what()));
    return false;
  }
  const std::string stem = file.stem().string();
  if (MyCourses::IsValidName(stem)) nameInput->setText(stem);
  fileName->setText(file.filename().string());
  checkedFile_.clear();
  Rebuild();
  SetStatus(Say("editor_opened", file.filename().string()));
  return true;
}

bool TrackEditorView::Save() {
  const auto name = TypedName();
  if (!name) return false;
  const std::filesystem::path path = MyCourses::PathFor(*name);
  try {
    const CourseFile course = ToCourse(*panel_, design_, path.filename().string());
    std::filesystem::create_directories(path.parent_path());
    SaveCourse(path, course);
  } catch (const std::exception& e) {
    SetStatus(Say("editor_save_failed", e.what()));
    return false;
  }
  fileName->setText(path.filename().string());
  SetStatus(Say("editor_saved", path.string()));
  return true;
}

void TrackEditorView::Check() {
  if (validation_.running() || !Save()) return;
  checkedFile_ = MyCourses::PathFor(nameInput->text());
  if (validation_.Start(program_, checkedFile_)) SetStatus(Localize("editor_checking"));
}

void TrackEditorView::Undo() {
  if (panel_->Undo()) RepaintTexture(false);
}

void TrackEditorView::Redo() {
  if (panel_->Redo()) RepaintTexture(false);
}

void TrackEditorView::ToggleGameType() {
  design_.gameType = design_.gameType == GameType::CutAll ? GameType::TimeAttack : GameType::CutAll;
  RefreshControls();
}

void TrackEditorView::SelectKind(DrawCategory::Category kind) {
  if (touch_) touch_->OnDrawCategoryChanged(kind);
  RefreshControls();
}

void TrackEditorView::SetBrush(float size) {
  const float clamped = std::clamp(size, DrawSize::MIN_SIZE, DrawSize::MAX_SIZE);
  if (touch_) touch_->OnDrawSizeChanged(clamped);
  brushSlider->SetValueWithoutNotify(clamped);
  RefreshControls();
}

glm::vec2 TrackEditorView::ScreenToPanel(glm::vec2 screen) const {
  const engine::PixelRect r = panelImage->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
  if (r.w <= 0 || r.h <= 0) return {DrawPanel::MIN_X - 1.0f, DrawPanel::MIN_Y - 1.0f};
  const float u = (screen.x - r.x) / r.w;
  const float v = (r.y + r.h - screen.y) / r.h;  // row 0 at the bottom, as on the course's map
  return {DrawPanel::MIN_X + u * static_cast<float>(panel_->maxX() - DrawPanel::MIN_X),
          DrawPanel::MIN_Y + v * static_cast<float>(panel_->maxY() - DrawPanel::MIN_Y)};
}

void TrackEditorView::PaintDown(int pointerId, glm::vec2 screen) {
  touch_->TouchDown(Finger(pointerId), ScreenToPanel(screen));
  RepaintTexture(false);
}

void TrackEditorView::PaintDrag(int pointerId, glm::vec2 screen) {
  touch_->Drag(Finger(pointerId), ScreenToPanel(screen));
  RepaintTexture(false);
}

void TrackEditorView::PaintUp(int pointerId) {
  touch_->TouchUp(Finger(pointerId));
  RepaintTexture(false);
}

void TrackEditorView::Rebuild() {
  touch_ = std::make_unique<TrackEditorPanel>(*panel_, category_, size_, 1.0f);
  touch_->OnDrawSizeChanged(size_.GetSize());
  touch_->OnDrawCategoryChanged(category_.GetCategory());
  const int cols = panel_->columns(), rows = panel_->rows();
  pixelsPerCell_ = std::max(1, kTexturePixels / std::max(cols, rows));
  texture_ = std::make_shared<engine::UITexture>(
      cols * pixelsPerCell_, rows * pixelsPerCell_,
      std::vector<std::uint8_t>(static_cast<size_t>(cols * rows) * pixelsPerCell_ * pixelsPerCell_ * 4));
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = texture_;
  panelImage->sprite = sprite;
  const float scale = kBoardSide / static_cast<float>(std::max(cols, rows));
  panelImage->gameObject()->GetComponent<engine::RectTransform>()->SetSize(
      {scale * static_cast<float>(cols), scale * static_cast<float>(rows)});
  shown_.assign(static_cast<size_t>(cols * rows), -2);
  RepaintTexture(true);
  RefreshControls();
}

void TrackEditorView::RepaintTexture(bool all) {
  if (!texture_ || !panel_) return;
  const int cols = panel_->columns(), rows = panel_->rows(), k = pixelsPerCell_;
  const int width = cols * k;
  std::uint8_t* px = texture_->mutablePixels();
  int firstRow = -1, endRow = -1;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const DrawPanel::Info* info = panel_->Cell(col, row);
      const int kind = info ? static_cast<int>(info->category) : -1;
      int& shown = shown_[static_cast<size_t>(col + row * cols)];
      if (!all && shown == kind) continue;
      shown = kind;
      const Colour c = info ? info->colour : Colour{40, 40, 40, 255};
      const int top = (rows - 1 - row) * k;  // the texture's first row is the top of the map
      for (int y = 0; y < k; ++y) {
        for (int x = 0; x < k; ++x) {
          // A faint line between cells once they are large enough to tell apart.
          const bool line = k >= 5 && (x == k - 1 || y == k - 1);
          std::uint8_t* p = px + (static_cast<size_t>(top + y) * width + col * k + x) * 4;
          p[0] = line ? static_cast<std::uint8_t>(c.r * 0.85f) : c.r;
          p[1] = line ? static_cast<std::uint8_t>(c.g * 0.85f) : c.g;
          p[2] = line ? static_cast<std::uint8_t>(c.b * 0.85f) : c.b;
          p[3] = 255;
        }
      }
      if (firstRow < 0 || top < firstRow) firstRow = top;
      endRow = std::max(endRow, top + k);
    }
  }
  if (firstRow >= 0) texture_->MarkDirty(firstRow, endRow);
}

void TrackEditorView::RefreshOutline() {
  const TrackEditorPanel::Outline& o = touch_->outline();
  outlineRect->gameObject()->SetActive(o.shown);
  if (!o.shown) return;
  const glm::vec2 board = panelImage->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta;
  const float spanX = static_cast<float>(panel_->maxX() - DrawPanel::MIN_X);
  const float spanY = static_cast<float>(panel_->maxY() - DrawPanel::MIN_Y);
  const float u = (o.position.x - DrawPanel::MIN_X) / spanX, v = (o.position.y - DrawPanel::MIN_Y) / spanY;
  outlineRect->anchorMin = outlineRect->anchorMax = {0.0f, 0.0f};
  outlineRect->pivot = {0.5f, 0.5f};
  outlineRect->anchoredPosition = {u * board.x, (1.0f - v) * board.y};
  outlineRect->SetSize({o.size / spanX * board.x, o.size / spanY * board.y});
  glm::vec4 colour = ToColour(o.colour);
  colour.w = 0.55f;
  outlineImage->color = colour;
}

void TrackEditorView::RefreshControls() {
  const int selected = static_cast<int>(category_.selectSign());
  selectSign->anchoredPosition = {-8.0f, -8.0f + 110.0f * static_cast<float>(selected)};
  brushValue->setText(std::string(size_.text()));
  undoButton->interactable = panel_ && panel_->CanUndo();
  redoButton->interactable = panel_ && panel_->CanRedo();
  checkButton->interactable = !validation_.running();
  typeText->setText(
      Localize(design_.gameType == GameType::CutAll ? "editor_type_cut_all" : "editor_type_time_attack"));
}

void TrackEditorView::SetStatus(std::string text) {
  status_ = std::move(text);
  statusText->setText(status_);
}

void TrackEditorView::HandleKeys() {
  using engine::Input;
  using engine::KeyCode;
  if (nameInput->isFocused()) return;
  if (Ctrl()) {
    if (Input::GetKeyDown(KeyCode::Z)) Shift() ? Redo() : Undo();
    if (Input::GetKeyDown(KeyCode::Y)) Redo();
    if (Input::GetKeyDown(KeyCode::S)) Save();
    if (Input::GetKeyDown(KeyCode::O)) OpenByName();
    if (Input::GetKeyDown(KeyCode::N)) NewCourse();
    return;
  }
  const KeyCode digits[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                            KeyCode::Alpha5};
  for (int i = 0; i < DrawCategory::CATEGORY_COUNT; ++i)
    if (Input::GetKeyDown(digits[i])) SelectKind(static_cast<DrawCategory::Category>(i));
  if (Input::GetKeyDown(KeyCode::LeftBracket)) SetBrush(std::floor(size_.GetSize()) - 1.0f);
  if (Input::GetKeyDown(KeyCode::RightBracket)) SetBrush(std::floor(size_.GetSize()) + 1.0f);
  if (Input::GetKeyDown(KeyCode::F5)) Check();
}

void TrackEditorView::Update() {
  if (!panel_) return;
  HandleKeys();
  if (auto outcome = validation_.Poll()) {
    std::string report = outcome->report;
    while (!report.empty() && (report.back() == '\n' || report.back() == ' ')) report.pop_back();
    // The check names the file it drove; the window already shows which one.
    const std::string prefix = checkedFile_.string() + ": ";
    if (report.rfind(prefix, 0) == 0) report.erase(0, prefix.size());
    SetStatus(Say(outcome->raceable ? "editor_check_ok" : "editor_check_failed", report));
  }
  RepaintTexture(false);
  RefreshOutline();
  RefreshControls();
}

void EditorPaintArea::OnPointerDown(engine::PointerEventData& e) {
  if (view) view->PaintDown(e.pointerId, e.position);
}
void EditorPaintArea::OnPointerUp(engine::PointerEventData& e) {
  if (view) view->PaintUp(e.pointerId);
}
void EditorPaintArea::OnDrag(engine::PointerEventData& e) {
  if (view) view->PaintDrag(e.pointerId, e.position);
}

void RegisterTrackEditorView() {
  UIViewManager::RegisterViewClass<TrackEditorView>("TrackEditorView");
}

}  // namespace game::track_editor
