#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/UITexture.h"
#include "game/core/UIView.h"
#include "game/tools/track_editor/DrawCategory.h"
#include "game/tools/track_editor/DrawPanel.h"
#include "game/tools/track_editor/TrackCourse.h"
#include "game/tools/track_editor/ValidationRun.h"

namespace engine {
class Image;
class InputField;
class RectTransform;
class Slider;
}  // namespace engine

namespace game {
class CustomButton;
class UIText;
}  // namespace game

namespace game::track_editor {

// The track editor's window: the palette of cell kinds, the brush slider, the painted grid with the
// brush outline, and the file buttons. Courses are saved by name into the player's courses folder,
// where the game finds them; "check by driving" saves and then has the autopilot race the course in a
// child process, and its verdict decides whether the game offers the course.
class TrackEditorView : public UIView {
 public:
  engine::Image* panelImage = nullptr;
  engine::RectTransform* outlineRect = nullptr;
  engine::Image* outlineImage = nullptr;
  engine::RectTransform* selectSign = nullptr;
  std::array<CustomButton*, DrawCategory::CATEGORY_COUNT> swatches{};
  engine::Slider* brushSlider = nullptr;
  UIText* brushValue = nullptr;
  engine::InputField* nameInput = nullptr;
  UIText* fileName = nullptr;
  UIText* statusText = nullptr;
  UIText* typeText = nullptr;
  CustomButton* newButton = nullptr;
  CustomButton* openButton = nullptr;
  CustomButton* saveButton = nullptr;
  CustomButton* checkButton = nullptr;
  CustomButton* undoButton = nullptr;
  CustomButton* redoButton = nullptr;
  CustomButton* typeButton = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  // `program` runs the checks ("<program> --validate FILE"); `file`, when given, is opened at once.
  void Init(std::filesystem::path program, std::optional<std::filesystem::path> file);

  void NewCourse();
  // The course saved under the name typed in the name field.
  void OpenByName();
  bool OpenFile(const std::filesystem::path& file);
  // Saves under the typed name; false (the status says why) when it cannot.
  bool Save();
  // Saves, then starts the check by driving.
  void Check();
  void Undo();
  void Redo();
  void ToggleGameType();
  void SelectKind(DrawCategory::Category kind);
  void SetBrush(float size);

  // Pointer input on the painted grid, in window pixels.
  void PaintDown(int pointerId, glm::vec2 screen);
  void PaintDrag(int pointerId, glm::vec2 screen);
  void PaintUp(int pointerId);

  const DrawPanel& panel() const { return *panel_; }
  const TrackDesign& design() const { return design_; }
  const std::string& status() const { return status_; }
  bool checking() const { return validation_.running(); }
  const engine::UITexturePtr& gridTexture() const { return texture_; }

 protected:
  void Update() override;

 private:
  void Rebuild();
  void RepaintTexture(bool all);
  void RefreshOutline();
  void RefreshControls();
  void SetStatus(std::string text);
  glm::vec2 ScreenToPanel(glm::vec2 screen) const;
  void HandleKeys();
  std::optional<std::string> TypedName();

  std::filesystem::path program_;
  std::unique_ptr<DrawPanel> panel_;
  DrawCategory category_;
  DrawSize size_;
  std::unique_ptr<TrackEditorPanel> touch_;
  TrackDesign design_;
  engine::UITexturePtr texture_;
  int pixelsPerCell_ = 1;
  std::vector<int> shown_;  // the kind each cell was last drawn with; -1 when not drawn
  ValidationRun validation_;
  std::filesystem::path checkedFile_;
  std::string status_;
};

// Forwards the pointer on the painted grid to the editor view above it.
class EditorPaintArea : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IDragHandler {
 public:
  TrackEditorView* view = nullptr;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
};

// Makes the editor's view class known to the layout loader.
void RegisterTrackEditorView();

}  // namespace game::track_editor
