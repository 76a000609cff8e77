#version 330 core
// The seeker's view shading: a ground-hugging surface drawn twice, once for what the seeker sees
// ("_Visible" 1: a light tint) and once for the rest ("_Visible" 0: slightly dimmer ground). It is
// depth tested against the scene and writes no depth, so characters standing on it stay in front.
#pragma hideout queue 3000
#pragma hideout blend alpha
#pragma hideout zwrite off
#pragma hideout cull off
#pragma hideout tag RenderType Transparent
layout(location = 0) in vec3 a_Position;

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;

out vec3 v_World;

void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    gl_Position = u_Projection * (u_View * world);
    v_World = world.xyz;
}
