#version 330 core
#pragma hideout tag RenderType Opaque
precision mediump float;
#include "common.glsl"

uniform vec4 _Color;
uniform float u_Time;
uniform vec3 u_LightDirection;
uniform vec4 u_LightColor;
uniform vec4 u_AmbientColor;

in vec3 v_Local;
in vec3 v_Normal;
in float v_ViewDepth;
out vec4 o_Color;

void main() {
    vec3 n = normalize(v_Normal);
    float light = 0.55 + 0.45 * max(dot(n, -u_LightDirection), 0.0);
    float sheen = 0.08 * smoothstep(0.6, 1.0, sin(v_Local.x * 5.0 + v_Local.z * 3.0 + u_Time * 1.5));
    vec3 c = _Color.rgb * light + sheen;
    o_Color = vec4(ApplyFog(c, v_ViewDepth), 1.0);
}
