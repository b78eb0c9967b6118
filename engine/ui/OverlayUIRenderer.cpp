#include "engine/ui/OverlayUIRenderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {
OverlayQuad ToOverlay(const UIQuad& q, float height) {
  OverlayQuad o;
  o.rect = {q.rect.x, height - (q.rect.y + q.rect.h), q.rect.w, q.rect.h};
  o.uv = {q.uv0.x, q.uv0.y, q.uv1.x, q.uv1.y};
  o.color = q.color;
  o.texture = q.texture;
  o.material = q.material;
  if (q.clipped)
    o.clip = {static_cast<int>(q.clip.x), static_cast<int>(height - (q.clip.y + q.clip.h)),
              static_cast<int>(q.clip.w), static_cast<int>(q.clip.h)};
  return o;
}
}  // namespace

OverlayUIRenderer::OverlayUIRenderer(RenderSystem& render, UIRoot& root) : render_(render), root_(&root) {
  Ref<UIRoot> ref = root_;
  RenderSystem* system = &render_;
  render_.AddOverlaySource([ref, system](OverlayList& overlay) {
    UIRoot* ui = ref.get();
    if (ui == nullptr || !ui->isActiveAndEnabled()) return;
    ui->SetScreenSize({Screen::width(), Screen::height()});
    ui->Rebuild();
    float height = static_cast<float>(ui->screenSize().y);
    for (const UIQuad& q : ui->drawList().quads) overlay.Add(ToOverlay(q, height));
    for (const UIBehindCamera& behind : ui->drawList().behind) {
      OverlayList& underlay = system->underlay(*behind.camera);
      for (const UIQuad& q : behind.quads) underlay.Add(ToOverlay(q, height));
    }
  });
}

std::uint32_t OverlayUIRenderer::CreateTexture(int width, int height, const std::uint8_t* rgba) {
  return render_.CreateTexture(width, height, rgba);
}

std::uint32_t OverlayUIRenderer::CreateCoverageTexture(int width, int height, const std::uint8_t* coverage) {
  return render_.CreateCoverageTexture(width, height, coverage);
}

void OverlayUIRenderer::DestroyTexture(std::uint32_t id) {
  render_.DestroyTexture(id);
}

bool OverlayUIRenderer::UpdateTexture(std::uint32_t id, int x, int y, int width, int height,
                                      const std::uint8_t* rgba) {
  return render_.UpdateTexture(id, x, y, width, height, rgba);
}

}  // namespace engine
