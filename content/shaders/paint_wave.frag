#version 330 core
precision mediump float;

uniform vec4 _Color;

in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;

void main() {
    float d = length(v_UV - vec2(0.5)) * 2.0;
    float ring = smoothstep(0.62, 0.78, d) * (1.0 - smoothstep(0.84, 1.0, d));
    if (ring <= 0.0) discard;
    o_Color = vec4(v_Color.rgb * _Color.rgb, v_Color.a * _Color.a * ring);
}
