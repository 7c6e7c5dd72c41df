#pragma once
// What the mouse does to the view: turn, zoom and pan the camera, move the
// models against the axis, move and turn the background model. No GL here;
// the caller repaints when told to.

#include "model/Uni3d.h"
#include "render/Camera.h"

// The state bits that come with a mouse move; other buttons and keys play no part.
struct MouseState {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
  bool Left = false;
  bool Right = false;
};

class CCameraControl {
 public:
  CCameraControl(CCamera& camera, C3DModel& background)
      : camera_(camera), background_(background) {}

  bool MouseDown = false;
  int LastX = 0;  // panel pixels at the last press or handled move
  int LastY = 0;

  void Press(int x, int y);
  // Any button ends the drag, even while another is still held.
  void Release() { MouseDown = false; }
  // Applies the first rule that matches the state; true when the view must repaint.
  bool Move(int x, int y, const MouseState& state);
  // `delta` in the usual wheel units of 120 per notch, positive away from the
  // user; changes the distance like a vertical right-button drag. True when
  // the view must repaint.
  bool Wheel(int delta);

 private:
  CCamera& camera_;
  C3DModel& background_;
};

// The camera a person starts with: a three-quarter view from the front left.
void ResetView(CCamera& camera);
