#version 330 core
precision mediump float;

uniform sampler2D _MainTex;

in vec2 v_UV;
in vec4 v_Color;
in float v_Mask;
out vec4 o_Color;

void main() {
    vec4 t = texture(_MainTex, v_UV);
    if (v_Mask > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    o_Color = t * v_Color;
}
