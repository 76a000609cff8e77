#version 330 core
precision mediump float;
#include "common.glsl"

uniform vec4 _OutlineColor;

in float v_ViewDepth;
out vec4 o_Color;

void main() {
    // Flat and unlit, so the rim reads the same on the lit and the shaded side.
    o_Color = vec4(ApplyFog(_OutlineColor.rgb, v_ViewDepth), 1.0);
}
