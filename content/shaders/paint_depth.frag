#version 330 core
precision highp float;

in float v_ViewDepth;
out vec4 o_Color;

void main() {
    o_Color = vec4(v_ViewDepth, 0.0, 0.0, 1.0);
}
