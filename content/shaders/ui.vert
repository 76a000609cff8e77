#version 330 core
// The 2D overlay: window pixels (origin top-left, y down), texture v down; position.z = 1 marks
// glyph quads whose texture's red channel is coverage.
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;

uniform vec2 u_ScreenSize;

out vec2 v_UV;
out vec4 v_Color;
out float v_Mask;

void main() {
    v_UV = vec2(a_UV.x, 1.0 - a_UV.y);
    v_Color = a_Color;
    v_Mask = a_Position.z;
    vec2 ndc = vec2(a_Position.x / u_ScreenSize.x * 2.0 - 1.0, 1.0 - a_Position.y / u_ScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
