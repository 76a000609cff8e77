#version 330 core
precision mediump float;

uniform vec4 _Color;
uniform sampler2D _MainTex;

in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;

void main() {
    o_Color = _Color * v_Color * texture(_MainTex, v_UV);
}
